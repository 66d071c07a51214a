#!/bin/sh
# Turns the application's SVG icon into an .icns file with macOS's own tools.
#
#   make_icns.sh ICON.svg OUT.icns [WORK_DIR]
#
# 1. Renders the SVG to a 1024 px PNG: first through QuickLook (qlmanage), and when
#    that gives nothing, or a picture without transparency, through sips.
# 2. Scales that PNG with sips into an .iconset holding 16, 32, 128, 256 and 512 px
#    and their @2x versions.
# 3. Packs the .iconset with iconutil.
#
# WORK_DIR (default: OUT.icns with ".work" in place of ".icns") is emptied and reused;
# nothing outside it and OUT.icns is written. Runs only on macOS.
set -eu

if [ "$#" -lt 2 ] || [ "$#" -gt 3 ]; then
  echo "usage: $0 ICON.svg OUT.icns [WORK_DIR]" >&2
  exit 2
fi
svg=$1
out=$2
work=${3:-${out%.icns}.work}

if [ ! -f "$svg" ]; then
  echo "make_icns: no such file: $svg" >&2
  exit 1
fi
for tool in qlmanage sips iconutil; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make_icns: $tool not found (it ships with macOS)" >&2
    exit 1
  fi
done

rm -rf "$work"
mkdir -p "$work/quicklook"
master=$work/icon_1024.png
iconset=$work/icon.iconset
mkdir -p "$iconset"

has_alpha() {
  sips -g hasAlpha "$1" 2>/dev/null | grep -q 'hasAlpha: yes'
}

# QuickLook writes "<file name>.png" into the output folder. Its output is kept only
# when it has an alpha channel: a thumbnail on a white ground would give the icon
# white corners.
quicklook_png=
qlmanage -t -s 1024 -o "$work/quicklook" "$svg" </dev/null >/dev/null 2>&1 || true
for candidate in "$work/quicklook"/*.png; do
  if [ -s "$candidate" ]; then
    quicklook_png=$candidate
    break
  fi
done
if [ -n "$quicklook_png" ] && has_alpha "$quicklook_png"; then
  cp "$quicklook_png" "$master"
fi

# sips reads SVG only on the macOS versions whose ImageIO knows the format.
if [ ! -s "$master" ]; then
  rm -f "$master"
  sips -s format png "$svg" --out "$master" >/dev/null 2>&1 || rm -f "$master"
fi

# Better an icon with opaque corners than none at all.
if [ ! -s "$master" ] && [ -n "$quicklook_png" ]; then
  echo "make_icns: warning: $svg rendered without transparency; the icon's corners will be opaque" >&2
  cp "$quicklook_png" "$master"
fi

if [ ! -s "$master" ]; then
  echo "make_icns: could not render $svg to PNG (neither qlmanage nor sips produced one)" >&2
  exit 1
fi

# Exactly 1024 x 1024, whatever size the renderer chose.
sips -z 1024 1024 "$master" >/dev/null

for size in 16 32 128 256 512; do
  double=$((size * 2))
  sips -z "$size" "$size" "$master" --out "$iconset/icon_${size}x${size}.png" >/dev/null
  sips -z "$double" "$double" "$master" --out "$iconset/icon_${size}x${size}@2x.png" >/dev/null
done

mkdir -p "$(dirname "$out")"
rm -f "$out"
iconutil -c icns -o "$out" "$iconset"
