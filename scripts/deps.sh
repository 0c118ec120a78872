#!/usr/bin/env bash
# Installs the Debian packages that Pupix2 needs, as root or through sudo.
#   deps.sh run    what building and running needs
#   deps.sh test   that, plus what the tests need
set -euo pipefail

build_packages=(g++ cmake ninja-build ccache qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins
                fonts-ipafont-gothic)
# What runs the program without a display of its own.
virtual_display_packages=(xvfb xauth openbox trayer imagemagick x11-utils x11-xserver-utils)
test_packages=(python3 xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick poppler-utils
               openbox trayer fonts-ipafont-mincho
               # Wayland desktops: KWin on a virtual output with fake pointer input,
               # headless GNOME Shell driven over its bus, private buses, and a
               # syntax check of the GNOME Shell extension.
               dbus-daemon libglib2.0-bin kwin-wayland xwayland plasma-wayland-protocols
               libwayland-dev libwayland-bin wayland-protocols pkg-config gnome-shell
               python3-gi nodejs)

case "${1:-run}" in
    run) wanted=("${build_packages[@]}")
         [ -n "${DISPLAY:-}" ] || wanted+=("${virtual_display_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
