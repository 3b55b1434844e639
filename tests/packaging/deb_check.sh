#!/usr/bin/env bash
# deb_check.sh build|contents|resolves|lintian|install BUILD_DIR PACKAGE_DIR VERSION
#   build     makes PACKAGE_DIR/sorvane_VERSION_ARCH.deb with cpack from BUILD_DIR
#   contents  checks its file list and its Depends with dpkg-deb
#   resolves  has apt plan its installation on a system that holds nothing
#             yet, as a fresh Debian gets it: every dependency is found
#   lintian   runs lintian on it; any error fails
#   install   installs it with apt, starts the installed program under Xvfb,
#             sees its window, and removes the package (only when
#             SORVANE_TEST_INSTALL_PACKAGE=1 and run as root)
# Exits 77 (skipped) with the reason when the tools are missing.
set -euo pipefail
step=$1 build=$2 packages=$3 version=$4

need() {
  command -v "$1" >/dev/null || { echo "skipped: $1 is not installed (Debian package $2)"; exit 77; }
}
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need cpack cmake
need objcopy binutils
deb="$packages/sorvane_${version}_$(dpkg --print-architecture).deb"

case "$step" in
  build)
    rm -rf "$packages"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages"
    [ -f "$deb" ] || { echo "no $deb; the folder holds:"; ls "$packages"; exit 1; }
    ;;

  contents)
    files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
    failed=0
    for path in ./usr/bin/Sorvane ./usr/bin/sorvane \
      ./usr/share/applications/org.example.Sorvane.desktop \
      ./usr/share/metainfo/org.example.Sorvane.metainfo.xml \
      ./usr/share/icons/hicolor/scalable/apps/sorvane.svg \
      ./usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/sorvane.png \
      ./usr/share/man/man1/sorvane.1.gz ./usr/share/doc/sorvane/copyright ./usr/share/doc/sorvane/changelog.gz; do
      grep -qxF "$path" <<<"$files" || { echo "missing from the package: $path"; failed=1; }
    done
    # Nothing of the build tree's tests or benchmarks goes along.
    if grep -E '_test$|_bench$|/include/|\.a$' <<<"$files"; then echo "build-only files in the package"; failed=1; fi

    [ "$(dpkg-deb -f "$deb" Package)" = sorvane ] || { echo "Package is not sorvane"; failed=1; }
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "Version is not $version"; failed=1; }
    # The program's own FileVersion, which its about window shows, is the package's.
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$deb" "$unpacked"
    objcopy -O binary --only-section=.sorvane.version "$unpacked/usr/bin/Sorvane" "$unpacked/version"
    fileVersion=$(tr '\0' '\n' <"$unpacked/version" | grep -A1 -x FileVersion | tail -n 1)
    [ "$fileVersion" = "$version" ] || { echo "the program's FileVersion is '$fileVersion', not $version"; failed=1; }

    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    # The libraries it links, as dpkg-shlibdeps found them, and the fonts its windows need.
    for package in 'libqt6core6' 'libqt6gui6' 'libqt6widgets6' 'libicu[0-9]+' 'libglib2\.0-0' 'libc6' \
      'fonts-ipafont-gothic' 'fonts-liberation2' 'qt6-image-formats-plugins'; do
      grep -qE "(^|, )$package( \(|,|$)" <<<"$depends" || { echo "Depends names no $package"; failed=1; }
    done
    exit $failed
    ;;

  resolves)
    need apt-get apt
    # What apt would install on a system that holds nothing yet, from the
    # archive it knows; without package lists it knows none.
    apt-cache show libqt6core6 >/dev/null 2>&1 || {
      echo "skipped: apt knows no package lists here (apt-get update)"; exit 77; }
    empty=$(mktemp)
    trap 'rm -f "$empty"' EXIT
    plan=$(apt-get -s -o Dir::State::status="$empty" install "$deb" 2>&1) || { echo "$plan"; exit 1; }
    grep -q '^Inst sorvane ' <<<"$plan" || { echo "$plan"; exit 1; }
    grep '^Inst ' <<<"$plan" | grep -E 'Inst (libqt6|qt6-|libicu|libglib|fonts-)'
    ;;

  lintian)
    need lintian lintian
    # Every tag that lintian shows, errors fail; what it finds is shown in the log.
    report=$(lintian --display-level '>=pedantic' "$deb" 2>&1 | grep -v 'running with root privileges' || true)
    echo "$report"
    ! grep -q '^E: ' <<<"$report"
    ;;

  install)
    [ "${SORVANE_TEST_INSTALL_PACKAGE:-}" = 1 ] || {
      echo "skipped: installs into the system only with SORVANE_TEST_INSTALL_PACKAGE=1"; exit 77; }
    [ "$(id -u)" -eq 0 ] || { echo "skipped: installing the package needs root"; exit 77; }
    need apt-get apt
    need xvfb-run xvfb
    need xdotool xdotool
    need gio libglib2.0-bin
    if dpkg-query -W -f='${Status}' sorvane 2>/dev/null | grep -q 'install ok installed'; then
      echo "skipped: a sorvane package is installed already and stays as it is"; exit 77
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
    trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq sorvane' EXIT
    [ "$(command -v sorvane)" = /usr/bin/sorvane ] || { echo "sorvane is not on PATH as /usr/bin/sorvane"; exit 1; }
    home=$(mktemp -d)
    trap 'rm -rf "$home"; DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq sorvane' EXIT
    mkdir -p "$home/Pictures/my card"
    # Started from its menu entry as a file manager's "Open with" does, on a
    # folder whose name holds a blank; the window's caption is the folder
    # selected, with its trailing '/'. The program ends with the X server.
    # shellcheck disable=SC2016  # the inner shell expands its own "$1"
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home" \
      xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
        gio launch /usr/share/applications/org.example.Sorvane.desktop "$1"
        timeout 120 xdotool search --sync --name "^$1/\$" >/dev/null ||
          { echo "no window captioned $1/"; exit 1; }' bash "$home/Pictures/my card"
    echo "the installed program, started from its menu entry, showed its window on $home/Pictures/my card"
    ;;

  *) echo "unknown step: $step" >&2; exit 2 ;;
esac
