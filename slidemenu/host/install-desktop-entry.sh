#!/bin/sh
# Puts the handler's command into the desktop's "Open with" menus for the
# five image types: a desktop entry that starts the built host.
#   slidemenu/host/install-desktop-entry.sh [BUILD_DIR]    (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
host="$build/slideshow/slidemenu_host"
if [ ! -x "$host" ]; then
  echo "no $host: build the suite first (cmake --build $build)" >&2
  exit 1
fi
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
sed "s|@HOST@|\"$host\"|" "$here/promitnout.desktop" > "$apps/varneta-promitnout.desktop"
if command -v update-desktop-database > /dev/null 2>&1; then
  update-desktop-database "$apps" || true
fi
echo "installed $apps/varneta-promitnout.desktop"
