#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows with MinGW-w64 from Debian's source package, at the
# version the Linux build uses, into a machine-local cache, and prints the install prefix.
# Only a cache miss builds (niced, on all cores); the prefix appears whole or not at all.
# Exit code 77 (and one line saying so) when the cross compiler or the source cannot be had.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

triplet=x86_64-w64-mingw32
if ! command -v $triplet-g++-posix >/dev/null; then
    echo "Qt for Windows NOT BUILT: cannot find $triplet-g++-posix (scripts/deps.sh test installs it)" >&2
    exit 77
fi

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
options=(
    -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF -DQT_GENERATE_SBOM=OFF
    # The program uses Widgets, Gui, PrintSupport and, in tests, Test with the offscreen plugin.
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_printsupport=ON -DFEATURE_testlib=ON
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_sharedmemory=ON -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON
    -DFEATURE_sql_sqlite=OFF -DFEATURE_tuiotouch=OFF -DFEATURE_imageformatplugin=ON
    # Debian's source leaves out wintab, which tablet events on Windows need.
    -DFEATURE_tabletevent=OFF
    # direct2d stays: PrintSupport's Windows engine links against it.
    -DFEATURE_direct2d=ON
    # Everything Windows lacks comes from Qt's own copies; the offscreen plugin needs freetype.
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_fontconfig=OFF
    -DINPUT_openssl=no
)
compilers="$($triplet-g++-posix --version | head -1); $($triplet-gcc-posix --version | head -1); $(cmake --version | head -1)"
key=$(printf '%s\n' "$version" "${options[*]}" "$compilers" "$(cat "$here/cmake/mingw-w64-x86_64.cmake")" |
      sha256sum | cut -c1-16)

cache=${PUPIX2_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pupix2}
prefix=$cache/qt-$(echo "$version" | tr -c 'A-Za-z0-9.\n' '_')-mingw-$key
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# A fixed folder per key, so that a build cut off and started again finds its objects in ccache.
work=$cache/build-$key
rm -rf "$work"
mkdir "$work"
trap 'rm -rf "$work"' EXIT

# The source package, from a deb-src entry beside the machine's own Debian entry.
sources=/etc/apt/sources.list.d/debian.sources
srcentry=/etc/apt/sources.list.d/pupix2-deb-src.sources
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! (cd "$work" && apt-get source -q --download-only "qt6-base=$version" >/dev/null 2>&1); then
    if [ -f "$sources" ] && [ ! -f "$srcentry" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$sources" | "${sudo[@]}" tee "$srcentry" >/dev/null
        "${sudo[@]}" apt-get update -q >/dev/null
    fi
    (cd "$work" && apt-get source -q --download-only "qt6-base=$version" >/dev/null) || {
        echo "Qt for Windows NOT BUILT: apt-get source qt6-base=$version failed" >&2
        exit 77
    }
fi
(cd "$work" && dpkg-source -q -x qt6-base_*.dsc src >/dev/null)

echo "Building Qt $version for Windows into $prefix (once per machine; minutes)" >&2
start=$(date +%s)
nice -n 10 cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" "${options[@]}" \
    -DQT_USE_CCACHE="$(command -v ccache >/dev/null && echo ON || echo OFF)" >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }
nice -n 10 cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 || {
    cp "$work/build.log" "$cache/failed-build.log"
    grep -m3 -A12 '^FAILED:' "$work/build.log" | grep -v '^/usr/bin' >&2 || tail -40 "$work/build.log" >&2
    echo "Qt for Windows NOT BUILT: the whole log is $cache/failed-build.log" >&2
    exit 1
}
DESTDIR="$work/stage" cmake --install "$work/build" >/dev/null
# The installed toolchain file names the one it was built with: keep a copy inside the prefix.
cp "$here/cmake/mingw-w64-x86_64.cmake" "$work/stage$prefix/lib/cmake/"
mv -T "$work/stage$prefix" "$prefix"
echo "Qt for Windows built in $(( $(date +%s) - start )) s" >&2
echo "$prefix"
