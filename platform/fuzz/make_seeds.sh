#!/usr/bin/env bash
# make_seeds.sh OUTDIR: a small seed corpus per fuzz target (OUTDIR/<target>/).
# Needs ImageMagick's convert; exiftool for the metadata seeds.
set -euo pipefail
out=${1:?usage: make_seeds.sh OUTDIR}
mkdir -p "$out"/{bmp,jpeg,png,gif,tiff,ico,exif}
IM=/usr/bin/convert
[[ -x $IM ]] || IM=convert
export MAGICK_THREAD_LIMIT=1
src="$out/src.png"
"$IM" -size 24x16 gradient:red-blue "$src"
"$IM" "$src" "$out/bmp/rgb24.bmp"
"$IM" "$src" -colors 16 -type Palette "BMP3:$out/bmp/pal8.bmp"
"$IM" "$src" -colors 16 -compress RLE "BMP3:$out/bmp/rle8.bmp"
"$IM" "$src" -alpha on -channel A -evaluate set 50% "$out/bmp/argb.bmp"
"$IM" "$src" -quality 80 "$out/jpeg/baseline.jpg"
"$IM" "$src" -interlace JPEG "$out/jpeg/progressive.jpg"
"$IM" "$src" -colorspace Gray "$out/jpeg/gray.jpg"
"$IM" "$src" -colorspace CMYK "$out/jpeg/cmyk.jpg"
"$IM" "$src" "$out/png/rgb.png"
"$IM" "$src" -alpha on -channel A -evaluate set 40% "$out/png/rgba.png"
"$IM" "$src" -colors 8 "PNG8:$out/png/palette.png"
"$IM" "$src" -interlace PNG "$out/png/interlaced.png"
"$IM" "$src" -colors 32 "$out/gif/plain.gif"
"$IM" "$src" -colors 32 -interlace GIF "$out/gif/interlaced.gif"
"$IM" "$src" -compress LZW "$out/tiff/lzw.tif"
"$IM" "$src" -compress None -endian MSB "$out/tiff/plain_be.tif"
"$IM" "$src" -alpha on -compress Zip "$out/tiff/rgba_zip.tif"
"$IM" "$src" -colors 4 -type Palette "$out/tiff/palette.tif"
"$IM" "$src" -define icon:auto-resize=16 "$out/ico/icon.ico"
"$IM" "$src" -resize 32x32! "PNG32:$out/ico/big.png"
"$IM" "$out/ico/big.png" "$out/ico/png32.ico"
rm -f "$out/ico/big.png"
if command -v exiftool >/dev/null; then
  cp "$out/jpeg/baseline.jpg" "$out/exif/camera.jpg"
  exiftool -q -q -overwrite_original -Model=M -Artist=A -ExposureTime=1/60 -GPSLatitude=1 -GPSLatitudeRef=N \
    "-ThumbnailImage<=$out/jpeg/gray.jpg" "$out/exif/camera.jpg"
  cp "$out/tiff/lzw.tif" "$out/exif/tagged.tif"
  exiftool -q -q -overwrite_original -Artist=B -Copyright=C "$out/exif/tagged.tif"
fi
rm -f "$src"
