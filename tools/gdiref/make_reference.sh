#!/usr/bin/env bash
# Makes the drawing reference data again: builds gdiref.exe with the mingw-w64
# cross compiler, writes the case lists and draws them under wine.
#   tools/gdiref/make_reference.sh [build-dir] [all|main|wide|shape|thin|arcs]
# main: the random list of every primitive (gdi_cases.txt, gdi_pixels.txt);
# wide: the list of wide solid pens (gdi_wide_cases.txt, gdi_wide_pixels.txt);
# shape: wide pens on ellipses and round rectangles (gdi_wide_shape_*.txt);
# thin: thin pens on arcs, pies, chords and round rectangles (gdi_thin_arc_*.txt);
# arcs: wide pens on arcs, pies and chords (gdi_wide_arc_*.txt).
# Needs the Debian packages mingw-w64 and wine (wine64). Neither the build nor
# the test command needs them: the output is kept in tests/gfx/data.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/gdiref}"
which="${2:-all}"
case "$which" in all|main|wide|shape|thin|arcs) ;; *) echo "make_reference: unknown set '$which'" >&2; exit 2 ;; esac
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
export WINEPREFIX="$build/prefix" WINEDEBUG=-all
# wine reads and writes through its Z: drive, which maps the root directory.
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
# draw_set <case generator> <case file> <pixel file>
draw_set() {
  python3 "$root/tools/gdiref/$1" > "$data/$2"
  "$wine" "$build/gdiref.exe" "$(winpath "$data/$2")" "$(winpath "$build/$3")"
  tr -d '\r' < "$build/$3" > "$data/$3"
  echo "make_reference: $(wc -l < "$data/$3") cases in $data/$3 ($(du -h "$data/$3" | cut -f1))"
}
if [ "$which" = all ] || [ "$which" = main ]; then draw_set make_cases.py gdi_cases.txt gdi_pixels.txt; fi
if [ "$which" = all ] || [ "$which" = wide ]; then draw_set make_wide_cases.py gdi_wide_cases.txt gdi_wide_pixels.txt; fi
if [ "$which" = all ] || [ "$which" = shape ]; then
  draw_set make_wide_shape_cases.py gdi_wide_shape_cases.txt gdi_wide_shape_pixels.txt
fi
if [ "$which" = all ] || [ "$which" = thin ]; then
  draw_set make_thin_arc_cases.py gdi_thin_arc_cases.txt gdi_thin_arc_pixels.txt
fi
if [ "$which" = all ] || [ "$which" = arcs ]; then
  draw_set make_wide_arc_cases.py gdi_wide_arc_cases.txt gdi_wide_arc_pixels.txt
fi
