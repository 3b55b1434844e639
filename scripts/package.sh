#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, makes an optimised
# build of the program alone in build/package with Debian's own compiler
# and linker flags (dpkg-buildflags: stack protector, fortified libc calls,
# read-only relocations), and makes build/package/sorvane_<version>_<arch>.deb
# with CPack; then the Windows packages, cross-compiled: the zip of
# Sorvane.exe and its NSIS installer in build/package/windows/packages.
# The presets' builds test the same rules (ctest -R packaging, and the
# windows preset's Win32.Installer).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
eval "$(dpkg-buildflags --export=sh)"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSORVANE_BUILD_TESTS=OFF -DSORVANE_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build build/package -j "${JOBS:-$(nproc)}"
rm -f build/package/sorvane_*.deb
(cd build/package && cpack -G DEB)
ls build/package/sorvane_*.deb

# Debian's flags are for the native compiler, not for mingw-w64.
unset CPPFLAGS CFLAGS CXXFLAGS LDFLAGS
cmake -S . -B build/package/windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DSORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build build/package/windows -j "${JOBS:-$(nproc)}" --target windows_packages
ls build/package/windows/packages/*
