#!/usr/bin/env bash
# Makes the drawing reference data again: builds gdiref.exe with the mingw-w64
# cross compiler, writes the case list and draws it under wine.
#   tools/gdiref/make_reference.sh [build-dir]
# Needs the Debian packages mingw-w64 and wine (wine64). Neither the build nor
# the test command needs them: the output is kept in tests/gfx/data.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/gdiref}"
data="$root/tests/gfx/data"
mkdir -p "$build" "$data"
build="$(cd "$build" && pwd)"

cxx="$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)"
wine="$(command -v wine64 || command -v wine || true)"
if [ -z "$cxx" ] || [ -z "$wine" ]; then
  echo "make_reference: needs mingw-w64 and wine" >&2
  exit 1
fi

"$cxx" -std=c++20 -O2 -Wall -Wextra -static -o "$build/gdiref.exe" "$root/tools/gdiref/gdiref.cpp" -lgdi32
python3 "$root/tools/gdiref/make_cases.py" > "$data/gdi_cases.txt"

export WINEPREFIX="$build/prefix" WINEDEBUG=-all
# wine reads and writes through its Z: drive, which maps the root directory.
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
"$wine" "$build/gdiref.exe" "$(winpath "$data/gdi_cases.txt")" "$(winpath "$build/gdi_pixels.txt")"
tr -d '\r' < "$build/gdi_pixels.txt" > "$data/gdi_pixels.txt"
echo "make_reference: $(wc -l < "$data/gdi_pixels.txt") cases in $data/gdi_pixels.txt ($(du -h "$data/gdi_pixels.txt" | cut -f1))"
