#!/usr/bin/env bash
# Takes the README's screenshots: one program of each kind on the headless
# backend with a made-up photograph, scaled down and reduced to few colours
# so they stay small. Writes docs/screenshots/*.png.
#   scripts/readme-screenshots.sh [BUILD_DIR]     (default: build, built already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
out=$PWD/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A photograph with the EXIF data a camera writes (plain ASCII texts).
convert -size 480x320 -seed 7 plasma:skyblue-forestgreen -blur 0x3 -quality 90 "$work/photo.jpg"
exiftool -q -overwrite_original -Make=Varneta -Model="Camera 1" -Artist="Eva Novakova" \
  -Copyright="(c) 2026 Eva Novakova" -DateTimeOriginal="2026:06:21 12:30:00" -ExposureTime=1/250 \
  -FNumber=5.6 -ISO=100 "$work/photo.jpg"
touch -d "2026-06-21 12:30:00" "$work/photo.jpg"

# shot NAME PROGRAM "STEPS" [ARGS...]: the program's window after STEPS.
shot() {
  local name=$1 program=$2 steps=$3
  shift 3
  printf '%s\nscreenshot %s\n' "$steps" "$work/$name.png" > "$work/script.txt"
  (cd "$work" && PLATFORM_BACKEND=headless PLATFORM_SCRIPT="$work/script.txt" "$build/$program/$program" "$@")
  convert "$work/$name.png" -resize 60% -colors 96 -strip "PNG8:$out/$name.png"
  echo "$out/$name.png"
}

shot viewer viewer "" photo.jpg
shot metaview metaview "" photo.jpg
shot imageprops imageprops "" photo.jpg
shot histogram histogram "command 32771" photo.jpg        # the four histograms
shot grafika grafika "command 32770"                      # the areas scene
shot slideshow-settings slideshow ""                      # no files: its settings
