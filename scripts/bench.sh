#!/usr/bin/env bash
# Makes the benchmark corpus (deterministically, once) and runs every bench.
#
#   scripts/bench.sh [BUILD_DIR] [CORPUS_DIR]
#       BUILD_DIR   default: build (must hold the built bench/ executables)
#       CORPUS_DIR  default: BUILD_DIR/corpus
#   scripts/bench.sh --corpus-only [CORPUS_DIR]    make (or verify) the corpus alone
#   scripts/bench.sh --check [CORPUS_DIR]          verify the corpus against its SHA256SUMS
#
# Corpus:
#   big.jpg             6000x4000 photo-like JPEG, quality 90, seed 1
#   batch/img_NN.jpg    50 x 3000x2000 JPEGs, same recipe, seeds 101..150
#   rgba.png            4000x3000 RGBA PNG (plasma, seed 3, radial alpha ramp)
#   exif.jpg            3000x2000 JPEG (seed 7) with an EXIF block (IFD0, Exif IFD,
#                       IFD1 thumbnail) written by exiftool
#   SHA256SUMS          checksums of all of the above
#
# Recipe ("photo-like"): ImageMagick plasma:fractal with a fixed -seed, blur 0x1,
# Gaussian noise at attenuate 0.3, stripped, quality 90 (about 2.8 bits/pixel).
# +noise depends on ImageMagick's thread count, so every call runs with
# MAGICK_THREAD_LIMIT=1 and the parallelism comes from separate processes. The
# bytes are the same for the same ImageMagick, libjpeg, zlib and exiftool
# versions; other versions may differ in bytes, the recipe stays the same.
#
# Needs: imagemagick, libimage-exiftool-perl, libjpeg-turbo-progs (djpeg, cjpeg).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
mode=run
case ${1:-} in
  --corpus-only) mode=corpus; shift ;;
  --check) mode=check; shift ;;
esac
if [[ $mode == run ]]; then
  build=$(cd "${1:-$repo/build}" && pwd)
  corpus=${2:-$build/corpus}
else
  corpus=${1:-$repo/build/corpus}
fi

# The real ImageMagick binary, not a wrapper earlier in PATH.
IM=${IM:-}
if [[ -z $IM ]]; then
  if [[ -x /usr/bin/convert ]]; then IM=/usr/bin/convert; else IM=convert; fi
fi
"$IM" -version 2>/dev/null | grep -q ImageMagick || { echo "bench.sh: needs ImageMagick's convert (imagemagick)" >&2; exit 1; }
command -v exiftool >/dev/null || { echo "bench.sh: needs exiftool (libimage-exiftool-perl)" >&2; exit 1; }

check_corpus() { (cd "$1" && sha256sum --quiet -c SHA256SUMS); }

make_corpus() {
  local out=$1
  export MAGICK_THREAD_LIMIT=1
  export IM
  mkdir -p "$out/batch"
  (
    cd "$out"
    photo() {
      "$IM" -size "${1}x${2}" -seed "$3" plasma:fractal -blur 0x1 \
            -attenuate 0.3 +noise Gaussian -strip -sampling-factor 2x2 \
            -quality 90 "$4"
    }
    rgba_png() {
      "$IM" -size "${1}x${2}" -seed "$3" plasma:fractal -blur 0x1 \
            \( -size "${1}x${2}" radial-gradient:white-gray20 \) \
            -alpha off -compose CopyOpacity -composite -strip \
            -define png:exclude-chunks=date,time +set date:create +set date:modify \
            PNG32:"$4"
    }
    export -f photo rgba_png
    {
      echo "photo 6000 4000 1 big.jpg"
      for i in $(seq 1 50); do printf 'photo 3000 2000 %d batch/img_%02d.jpg\n' $((100 + i)) "$i"; done
      echo "photo 3000 2000 7 exif.jpg"
      echo "rgba_png 4000 3000 3 rgba.png"
    } | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c '{}'

    # Numeric values through -TAG#= so that the bytes do not depend on
    # exiftool's print conversions.
    "$IM" exif.jpg -thumbnail 160x120 -strip -quality 75 thumb.jpg
    exiftool -q -overwrite_original \
      -Make='TestMaker' -Model='TM-100 Test Camera' \
      -Artist='Jane Tester' -Copyright='Copyright 2024 Jane Tester' \
      -ImageDescription='Plasma test image, seed 7' -Software='bench corpus' \
      -Orientation#=1 -XResolution=72 -YResolution=72 -ResolutionUnit#=2 \
      -ModifyDate='2024:05:17 14:03:21' -DateTimeOriginal='2024:05:17 14:03:21' \
      -CreateDate='2024:05:17 14:03:21' \
      -ExposureTime#=0.008 -FNumber#=5.6 -ISO#=200 -EXIF:Flash#=16 -FocalLength#=35 \
      -MeteringMode#=5 -LightSource#=1 -ExposureProgram#=3 -ExposureCompensation#=0 \
      -WhiteBalance#=0 -ExifVersion=0231 -ColorSpace#=1 \
      -ExifImageWidth#=3000 -ExifImageHeight#=2000 \
      '-ThumbnailImage<=thumb.jpg' \
      exif.jpg
    rm -f thumb.jpg
    find . -type f ! -name SHA256SUMS | LC_ALL=C sort | xargs sha256sum > SHA256SUMS
  )
  echo "corpus made in $out"
}

if [[ $mode == check ]]; then check_corpus "$corpus" && echo "corpus OK: $corpus"; exit; fi
if [[ -f $corpus/SHA256SUMS ]] && check_corpus "$corpus" 2>/dev/null; then
  echo "corpus OK: $corpus"
else
  rm -rf "$corpus"
  make_corpus "$corpus"
fi
[[ $mode == corpus ]] && exit 0

command -v djpeg >/dev/null && command -v cjpeg >/dev/null ||
  { echo "bench.sh: needs djpeg and cjpeg (libjpeg-turbo-progs)" >&2; exit 1; }
export CORPUS_DIR=$corpus
# Each bench prints its rows, their aims and whether each holds; a failed
# bench does not stop the others, but makes the script's status non-zero.
status=0
for b in "$build"/bench/bench_*; do
  [[ -x $b && -f $b ]] || continue
  name=$(basename "$b")
  echo "== $name"
  case $name in
    bench_drawing) "$b" "$corpus/big.jpg" || status=1 ;;
    bench_settings) "$b" || status=1 ;;
    *) "$b" "$corpus" || status=1 ;;
  esac
  echo
done
exit $status
