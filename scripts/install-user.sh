#!/usr/bin/env bash
# Builds the suite and installs it for the current user: the commands in
# PREFIX/bin (default ~/.local/bin), the menu entries, icons, manual pages and
# the file managers' "Promítnout obrázek(-y)".
#   scripts/install-user.sh [BUILD_DIR]          (PREFIX=... to install elsewhere)
# Undo it with: cmake --build BUILD_DIR --target uninstall
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=${PREFIX:-$HOME/.local}
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cmake --install "$build" --prefix "$prefix" --strip
# Menus and "Open with" read these caches where the desktop keeps them.
if command -v update-desktop-database > /dev/null; then
  update-desktop-database "$prefix/share/applications" || true
fi
if command -v gtk-update-icon-cache > /dev/null; then
  gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
fi
echo "installed under $prefix"
