#!/usr/bin/env bash
# Renders our own icons (svg/*.svg, drawn for this program) to the PNG sizes the program loads
# and assembles Images/new1.ico from the application picture. Run after changing a drawing;
# the results are committed, so building needs neither tool. Needs rsvg-convert (Debian
# package librsvg2-bin) and python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for svg in "$here"/svg/*.svg; do
  name=$(basename "$svg" .svg)
  for size in 16 24 32; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$here/$name-$size.png"
  done
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 32 48; do
  rsvg-convert -w "$size" -h "$size" "$here/svg/rindle.svg" -o "$tmp/$size.png"
done
python3 "$here/make_ico.py" "$here/../new1.ico" "$tmp/16.png" "$tmp/32.png" "$tmp/48.png"
