#!/usr/bin/env bash
# Installs the Debian packages that Pupix2 needs, as root or through sudo.
#   deps.sh run    what building and running needs
#   deps.sh test   that, plus what the tests need
#   deps.sh bench  that, plus what bench/measure_cpu.py compares and counts with
set -euo pipefail

build_packages=(g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
                libxcb1-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-xinput-dev libx11-dev libx11-xcb-dev libfontconfig-dev libcups2-dev qt6-qpa-plugins
                qt6-translations-l10n fonts-ipafont-gothic)
# What runs the program without a display of its own.
virtual_display_packages=(xvfb xauth openbox trayer imagemagick x11-utils x11-xserver-utils)
test_packages=(python3 xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick poppler-utils
               openbox trayer fonts-ipafont-mincho
               dbus dbus-x11 kwin-x11 xfwm4 xfce4-panel xfconf
               desktop-file-utils appstream dpkg-dev lintian tint2 librsvg2-bin
               clang libfuzzer-14-dev cups cups-client cups-filters
               # Wayland desktops: KWin on a virtual output with fake pointer input,
               # headless GNOME Shell driven over its bus, private buses, and a
               # syntax check of the GNOME Shell extension.
               dbus-daemon libglib2.0-bin kwin-wayland xwayland plasma-wayland-protocols
               libwayland-dev libwayland-bin wayland-protocols gnome-shell
               python3-gi nodejs
               # GNOME's tray: the StatusNotifierItem host in the shell's top bar.
               gnome-shell-extension-appindicator
               # The progress window's test builds the sheet of generated faces (bench/make_faces.py).
               python3-fonttools fontconfig
               # The accessibility tree read over a private AT-SPI bus.
               at-spi2-core python3-pyatspi)
# The Windows program, cross-compiled, packaged and run under Wine. Installed apart from the rest:
# where they cannot be had, the Windows steps say so and the others still run.
cross_test_packages=(g++-mingw-w64-x86-64-posix wine nsis zip unzip)
# measure_cpu.py counts with xtrace and x11-apps; measure_fonts.py makes its faces as the tests
# do; the start-up watcher sees windows painted through the X damage extension, and the menu
# watcher clicks through XTest.
bench_packages=(x11-apps xtrace libxcb-damage0-dev libxcb-xtest0-dev)

case "${1:-run}" in
    run) wanted=("${build_packages[@]}")
         [ -n "${DISPLAY:-}" ] || wanted+=("${virtual_display_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    bench) wanted=("${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
    *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
updated=false

# Installs the packages of "$@" that are missing.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    if [ "$updated" = false ]; then
        "${sudo[@]}" apt-get update -q
        updated=true
    fi
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q \
        --no-install-recommends "${missing[@]}"
}

install_missing "${wanted[@]}"
if [ "${1:-run}" = test ]; then
    install_missing "${cross_test_packages[@]}" ||
        echo "deps.sh: could not install ${cross_test_packages[*]}; the Windows store test will say so" >&2
fi
