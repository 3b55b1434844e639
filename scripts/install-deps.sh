#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test dependencies is
# missing; does nothing when everything is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins
  libheif-dev libheif-examples libavif-bin libjxl-dev libjxl-tools
  libraw-dev libtiff-dev libimage-exiftool-perl icc-profiles-free
  libjpeg-dev liblcms2-dev libexif-dev libpng-dev libgs-common libwebp-dev libgif-dev
  libicu-dev libglib2.0-dev libxcb1-dev libxcb-xtest0-dev
  libgtest-dev libgmock-dev
  fonts-ipafont-gothic fonts-liberation2
  dbus xvfb xauth openbox
  imagemagick fonts-wine
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
  # the icons' PNG sizes, drawn from the SVG; the Debian package and its checks
  librsvg2-bin
  dpkg-dev lintian appstream desktop-file-utils xdotool
  # The Windows build: the cross compiler, and Wine to run its tests.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64
  # the Windows installer
  nsis
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
