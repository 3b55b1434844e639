#!/usr/bin/env bash
# Builds the Debian package from a Release build: installs what is missing,
# configures and builds the release preset, and makes
# build/release/sorvane_<version>_<arch>.deb with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}"
(cd build/release && cpack -G DEB)
ls build/release/sorvane_*.deb
