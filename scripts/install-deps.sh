#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
# Idempotent: does nothing (and prints nothing) when all is installed.
set -euo pipefail
cd "$(dirname "$0")"

# What the programs need at run time, then what building and testing needs.
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' runtime-packages)
packages+=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgtk-3-dev libcairo2-dev libpango1.0-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev libtiff-dev libexiv2-dev
  libx11-dev libxext-dev libxrandr-dev libxss-dev
  fonts-dejavu-extra fonts-liberation2 fonts-comic-neue
  xvfb xauth xdotool x11-utils imagemagick
  openbox libxfixes-dev xscreensaver dbus xserver-xorg-core xserver-xorg-video-dummy
  libimage-exiftool-perl libjpeg-turbo-progs locales-all
  clang libclang-rt-14-dev llvm
  desktop-file-utils xdg-utils libglib2.0-bin file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
