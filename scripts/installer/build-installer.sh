#!/usr/bin/env bash
# Writes the per-user installer with makensis:
#   build-installer.sh VERSION LAYOUT_DIR ICON OUT_FILE [--silent-only]
# LAYOUT_DIR holds the shipped files; ICON is the program's icon for the setup program.
# --silent-only makes an installer that never shows a window (the tests' update package).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version=$1 layout=$2 icon=$3 out=$4
extra=()
[ "${5:-}" = "--silent-only" ] && extra+=(-DSILENT_ONLY)
command -v makensis >/dev/null || { echo "build-installer: makensis is missing (package nsis)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$layout" "$work/layout"
cp "$icon" "$work/layout/app.ico"
mkdir -p "$(dirname "$out")"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE_DIR="$work/layout" \
  -DOUT_FILE="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")" "${extra[@]}" \
  "$here/tavik-mouse.nsi"
