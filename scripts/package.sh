#!/usr/bin/env bash
# Builds the shipped layout in Release and packs it three ways, all in dist/:
#   TavikMouse-<version>-win64.zip   "Tavik Mouse.exe", Orvo.dll, skins\, language\,
#                                    config.xml and device\, stripped, with no test programs
#                                    or tools: unpack anywhere and run "Tavik Mouse.exe";
#   TavikMouse-<version>-setup.exe   the per-user installer (NSIS, scripts/installer);
#   mouse-setup-<version>.zip        the update server's package: the installer as
#                                    "mouse-setup-<version>.exe".
# The version is the catalogue's software version (assets/config.xml).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${TAVIK_BUILD_ROOT:-$root/build}
release=$build_root/release

"$root/scripts/bootstrap.sh"

version=$(python3 - "$root/assets/config.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET
software = ET.parse(sys.argv[1]).getroot().find("software")
version = software.get("version", "") if software is not None else ""
if not version or any(c not in "0123456789." for c in version):
    sys.exit("package: the catalogue has no usable software version")
print(version)
PY
)

cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVIK_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
  -DTAVIK_DEPS_PREFIX="$root/build/deps-win" >"$build_root/release-configure.log"
cmake --build "$release" --target TavikMouse Orvo tavik_assets -j "$(nproc)" \
  >"$build_root/release-build.log"
cp "$release/generated/app.ico" "$build_root/release-app.ico"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
out=$release/out
mkdir -p "$stage/TavikMouse"
cp "$out/Tavik Mouse.exe" "$out/Orvo.dll" "$out/config.xml" "$stage/TavikMouse/"
cp -r "$out/skins" "$out/language" "$out/device" "$stage/TavikMouse/"
x86_64-w64-mingw32-strip --strip-unneeded "$stage/TavikMouse/Tavik Mouse.exe" \
  "$stage/TavikMouse/Orvo.dll"

mkdir -p "$root/dist"
archive=$root/dist/TavikMouse-$version-win64.zip
rm -f "$archive"
(cd "$stage" && zip -qr -X "$archive" TavikMouse)
echo "package: $archive ($(du -k "$archive" | cut -f1) KiB)"

installer=$root/dist/TavikMouse-$version-setup.exe
"$root/scripts/installer/build-installer.sh" "$version" "$stage/TavikMouse" \
  "$build_root/release-app.ico" "$installer"
echo "package: $installer ($(du -k "$installer" | cut -f1) KiB)"

update=$root/dist/mouse-setup-$version.zip
rm -f "$update"
cp "$installer" "$stage/mouse-setup-$version.exe"
(cd "$stage" && zip -q -X "$update" "mouse-setup-$version.exe")
echo "package: $update ($(du -k "$update" | cut -f1) KiB)"
