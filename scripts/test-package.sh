#!/usr/bin/env bash
# Makes the Debian package from build/, reads lintian's verdict, then installs it with apt-get,
# checks what it put on the machine, and removes it again, leaving nothing behind.
# Installing needs root (or sudo without a password); without it that part says so and stops
# with exit code 77. A pupix2 package already installed is left alone (also 77).
set -euo pipefail
cd "$(dirname "$0")/../build"

rm -f pupix2_*.deb
cpack -G DEB >/dev/null
deb=$(ls pupix2_*.deb)
echo "made $deb"
# On a fresh machine apt-get brings what the program loads: Qt's libraries, the X11 platform
# plugin and a Japanese Gothic face.
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic; do
    if ! grep -q "\b$wanted\b" <<<"$depends"; then
        echo "$deb does not depend on $wanted: $depends" >&2
        exit 1
    fi
done

# Software centres find the program by its AppStream metadata in the package.
contents=$(dpkg-deb -c "$deb")
if ! grep -q '\./usr/share/metainfo/org\.kavrel\.Pupix2\.metainfo\.xml$' <<<"$contents"; then
    echo "$deb holds no AppStream metadata" >&2
    exit 1
fi

# Errors and warnings fail; the remaining informational tags are printed.
lintian --pedantic -I "$deb" 2>/dev/null | tee lintian.txt
if grep -q '^[EW]:' lintian.txt; then
    echo "lintian reports errors or warnings for $deb" >&2
    exit 1
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
        echo "Debian package install NOT TESTED: needs root or password-less sudo" >&2
        exit 77
    fi
    sudo=(sudo -n)
fi
if dpkg-query -W -f='${Status}' pupix2 2>/dev/null | grep -q 'installed'; then
    echo "Debian package install NOT TESTED: a pupix2 package is already installed here" >&2
    exit 77
fi

apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q)
# Whatever happens below, the package does not stay on the machine.
trap '"${apt[@]}" purge pupix2 >/dev/null 2>&1 || "${sudo[@]}" dpkg --purge pupix2 >/dev/null 2>&1 || true' EXIT
quietly() { "$@" >apt.log 2>&1 || { cat apt.log >&2; return 1; }; }
quietly "${apt[@]}" install --no-install-recommends "./$deb"
echo "installed $deb with apt-get"

status=0
check() {
    if "$@"; then echo "ok: ${*: -1}"; else echo "FAILED: $*" >&2; status=1; fi
}
check test -x /usr/bin/pupix2
check test -x /usr/bin/pupix2-autostart
check test -s /usr/share/pupix2/help/pupix.html
check test -s /usr/share/icons/hicolor/scalable/apps/pupix2.svg
check test -s /usr/share/icons/hicolor/48x48/apps/pupix2.png
check desktop-file-validate /usr/share/applications/pupix2.desktop
check appstreamcli validate --no-net /usr/share/metainfo/org.kavrel.Pupix2.metainfo.xml
libraries_found() { ! ldd /usr/bin/pupix2 | grep -q 'not found'; }
check libraries_found
# The font viewer's module, which the program loads from its own library folder.
viewer_module=/usr/lib/pupix2/modules/pupix2-fontviewer.so
check test -s "$viewer_module"
found_by_program() {
    [ "$(readlink -f "/usr/bin/$(strings -el /usr/bin/pupix2 | grep '/pupix2-fontviewer\.so$')")" = "$viewer_module" ]
}
check found_by_program
module_libraries_found() { ! ldd "$viewer_module" | grep -q 'not found'; }
check module_libraries_found
# A Japanese Gothic face is there for the program's Windows font names to map onto.
japanese_gothic() { fc-list :lang=ja family | grep -q -i -E 'gothic|sans'; }
check japanese_gothic

files=$(dpkg -L pupix2 | while read -r path; do [ -f "$path" ] && echo "$path"; done)
quietly "${apt[@]}" purge pupix2
trap - EXIT
echo "removed pupix2 with apt-get"
left=$(for path in $files; do [ -e "$path" ] && echo "$path"; done || true)
if [ -n "$left" ]; then
    echo "FAILED: left behind after removal: $left" >&2
    status=1
fi
dpkg-query -W -f='${Status}' pupix2 2>/dev/null | grep -q 'installed' && { echo "FAILED: still installed" >&2; status=1; }
[ $status -eq 0 ] && echo "Debian package installed, checked and removed cleanly"
exit $status
