#!/usr/bin/env bash
# validate_metadata.sh desktop-entry FILE | metainfo FILE | installed-tree BUILD_DIR ROOT
# Validates the menu entry or the AppStream metainfo as distributions do,
# or installs the build tree into ROOT (as /usr) and validates what a
# software centre finds there. Exits 77 (skipped) when the tool is missing.
set -euo pipefail

need() {
  command -v "$1" >/dev/null || { echo "skipped: $1 is not installed (Debian package $2)"; exit 77; }
}

case "$1" in
  desktop-entry)
    need desktop-file-validate desktop-file-utils
    # Hints and warnings count too: desktops may ignore what they warn of.
    output=$(desktop-file-validate "$2" 2>&1) || { echo "$output"; exit 1; }
    [ -z "$output" ] || { echo "$output"; exit 1; }
    ;;
  metainfo)
    need appstreamcli appstream
    appstreamcli validate --no-net --explain "$2"
    ;;
  installed-tree)
    need appstreamcli appstream
    rm -rf "$3"
    DESTDIR="$3" cmake --install "$2" --prefix /usr >/dev/null
    appstreamcli validate-tree --no-net --explain "$3"
    ;;
  *) echo "unknown check: $1" >&2; exit 2 ;;
esac
