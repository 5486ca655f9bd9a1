#!/usr/bin/env bash
# Installs the built suite into a temporary prefix whose name holds blanks,
# quotes, '&', '|' and '$', and checks it as a desktop sees it: the file list,
# the links on the PATH, the icons, every desktop entry, the default
# application for photographs, --help and --version of every command, and
# that a file manager's "Open with" hands odd file names over exactly.
# Uninstalling takes it all away again; a DESTDIR install of the same build
# gives the same list.
#   tests/install/install_tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix="$work/pre fix & | \$HOME 'q' \"d\""
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

# The file list, relative to the prefix.
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) > "$work/files.txt"
if ! diff -u "$source_dir/tests/install/expected-files.txt" "$work/files.txt"; then
  fail "the installed files differ from tests/install/expected-files.txt"
fi

# Every command on the PATH is a link into the private folder, to a program
# that runs; the library is not executable.
for link in "$prefix"/bin/*; do
  target=$(readlink "$link")
  case "$target" in
    ../lib/varneta/*) ;;
    *) fail "$link points to '$target', not into lib/varneta" ;;
  esac
  [ -x "$link" ] || fail "$link does not lead to an executable"
done
[ -x "$prefix/lib/varneta/slidemenu.so" ] && fail "slidemenu.so is executable"
for module in "$prefix"/lib/varneta/platform_*.so; do
  [ -x "$module" ] && fail "$module is executable"
done

# GTK, libtiff and exiv2 are the modules' alone: no program loads them to start.
needs() { readelf -d "$1" | grep -Eq "NEEDED.*\\[lib($2)\\.so"; }
for program in "$prefix"/lib/varneta/*; do
  case $program in *.so) continue ;; esac
  needs "$program" 'gtk-3|gdk-3|tiff|exiv2' && fail "$(basename "$program") needs GTK, libtiff or exiv2 to start"
done
needs "$prefix/lib/varneta/platform_gtk.so" gtk-3 || fail "platform_gtk.so does not use GTK"
needs "$prefix/lib/varneta/platform_tiff.so" tiff || fail "platform_tiff.so does not use libtiff"
needs "$prefix/lib/varneta/platform_exif.so" exiv2 || fail "platform_exif.so does not use exiv2"
# Nor do they load the text libraries, directly or through another library:
# text is laid out by its own module, opened on the first text shown.
text_libraries='pango(cairo|ft2)?-1\.0|harfbuzz|fribidi|thai|glib-2\.0|gobject-2\.0|gio-2\.0'
for program in "$prefix"/lib/varneta/*; do
  case $program in */platform_*.so) continue ;; esac
  loaded=$(ldd "$program" | awk '{print $1}' | grep -E "^lib($text_libraries)\.so" | tr '\n' ' ') || true
  [ -z "$loaded" ] || fail "$(basename "$program") loads $loaded to start"
done
needs "$prefix/lib/varneta/platform_text.so" 'pango-1\.0' || fail "platform_text.so does not use pango"

# A TIFF file and a photograph open through the codec modules beside the
# program; without the TIFF module, stderr says so.
convert -size 8x8 xc:red "$work/red.tif"
convert -size 8x8 xc:red "$work/red.jpg"
echo exit > "$work/exit.txt"
open_picture() {
  PLATFORM_BACKEND=headless PLATFORM_SCRIPT="$work/exit.txt" "$prefix/lib/varneta/imageprops" "$1" 2>&1 >/dev/null
}
for picture in red.tif red.jpg; do
  out=$(open_picture "$work/$picture") || fail "imageprops $picture exited $?"
  [ -z "$out" ] || fail "imageprops $picture printed: $out"
done
mv "$prefix/lib/varneta/platform_tiff.so" "$work/tiff_module"
out=$(open_picture "$work/red.tif")
[[ "$out" == "platform: cannot load the TIFF codec: no platform_tiff.so in $prefix/lib/varneta, "* ]] ||
  fail "imageprops without the TIFF module printed: $out"
mv "$work/tiff_module" "$prefix/lib/varneta/platform_tiff.so"
# The properties window shows text: without the text module, or with a file
# in its place that is none, stderr says so once and the program ends well.
module="$prefix/lib/varneta/platform_text.so"
mv "$module" "$work/text_module"
out=$(open_picture "$work/red.jpg") || fail "imageprops without the text module exited $?"
[[ "$out" == "platform: cannot load the text module: no platform_text.so in $prefix/lib/varneta, "* && "$out" != *$'\n'* ]] ||
  fail "imageprops without the text module printed: $out"
echo 'not a module' > "$module"
out=$(open_picture "$work/red.jpg") || fail "imageprops with a broken text module exited $?"
[[ "$out" == "platform: cannot load the text module: $module: "?* && "$out" != *$'\n'* ]] ||
  fail "imageprops with a broken text module printed: $out"
mv "$work/text_module" "$module"

# On a display, a program opens the module beside it: on one that does not
# exist it is GTK that finds none. A module missing or unreadable is named on
# stderr, and the program ends as it does without a display.
on_display() {
  env -u WAYLAND_DISPLAY -u PLATFORM_BACKEND DISPLAY=:987 GDK_BACKEND=x11 "$prefix/lib/varneta/skeleton" 2>&1
}
# check_display_run TEXT [REASON]: the one line is TEXT, or TEXT and then the
# loader's own reason when REASON is given.
check_display_run() {
  local expected=$1 status=0 out
  out=$(on_display) || status=$?
  [ "$status" -eq 1 ] || fail "skeleton on a missing display exited $status"
  if [ $# -gt 1 ]; then
    [[ "$out" == "$expected"?* && "$out" != *$'\n'* ]] || fail "skeleton on a missing display printed: $out"
  else
    [ "$out" = "$expected" ] || fail "skeleton on a missing display printed: $out"
  fi
}
check_display_run 'skeleton: cannot open display ":987"'
module="$prefix/lib/varneta/platform_gtk.so"
mv "$module" "$work/module"
check_display_run "skeleton: cannot open display \":987\": cannot load the GTK backend: no platform_gtk.so in $prefix/lib/varneta, $prefix/lib, $prefix, " reason
echo 'not a module' > "$module"
check_display_run "skeleton: cannot open display \":987\": cannot load the GTK backend: $module: " reason
mv "$work/module" "$module"

# --help and --version as the only argument, with no display at all.
for link in "$prefix"/bin/*; do
  command=$(basename "$link")
  status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u PLATFORM_BACKEND "$link" --help 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$command --help exited $status"
  [[ "$out" == "Usage: $command"* ]] || fail "$command --help printed: $out"
  status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u PLATFORM_BACKEND "$link" --version 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$command --version exited $status"
  [[ "$out" =~ ^$command\ [0-9]+\.[0-9]+ ]] || fail "$command --version printed: $out"
done

# Icons: PNG files of the size their folder names.
for icon in "$prefix"/share/icons/hicolor/*/apps/*.png; do
  size=${icon%/apps/*}; size=${size##*/}
  header=$(od -An -tx1 -j12 -N12 "$icon" | tr -d ' \n')
  # IHDR, then width and height as 32-bit big-endian numbers.
  expected=$(printf '49484452%08x%08x' "${size%x*}" "${size#*x}")
  [ "$header" = "$expected" ] || fail "$icon is not a ${size} PNG"
done

# Every desktop entry is valid and names an installed icon.
apps="$prefix/share/applications"
for entry in "$apps"/*.desktop; do
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$entry: no icon $icon"
done
for program in viewer metaview metaedit imageprops histogram pixeledit pruhlednost viewmodes savedemo slideshow promitnout; do
  grep -qx 'MimeType=image/jpeg;image/png;image/bmp;image/gif;image/tiff;' "$apps/varneta-$program.desktop" ||
    fail "varneta-$program.desktop does not open the image types"
done

# The prefix's data folder makes the viewer the default for photographs
# (through a link: xdg-mime splits its folder lists at blanks).
mkdir -p "$work/empty"
ln -s "$prefix/share" "$work/share"
default=$(env -i PATH="$PATH" HOME="$work/empty" XDG_DATA_HOME="$work/empty" XDG_CONFIG_HOME="$work/empty" \
  XDG_CONFIG_DIRS="$work/empty" XDG_DATA_DIRS="$work/share" xdg-mime query default image/jpeg)
[ "$default" = "varneta-viewer.desktop" ] || fail "xdg-mime query default image/jpeg gave '$default'"

# "Open with": the launcher expands the entry's Exec line as file managers do
# (no shell in between); a stand-in in the slideshow's place writes the words
# it was given, one a line.
cp "$build/slideshow/slidemenu_stand_in" "$prefix/lib/varneta/slideshow" 2>/dev/null ||
  cp "$(find "$build" -name slidemenu_stand_in -type f | head -1)" "$prefix/lib/varneta/slideshow"
mkdir -p "$work/runs"
odd_names=("$work/runs/blank and 'single' \"double\".jpg" "$work/runs/a & b | c \$HOME %F \`x\`.png")
# launch ENTRY: starts ENTRY on the odd names and checks what arrived.
launch() {
  local entry=$1
  rm -f "$work/runs"/run_*.txt
  SLIDEMENU_RUNS_DIR="$work/runs" PLATFORM_BACKEND=headless gio launch "$entry" "${odd_names[@]}" ||
    { fail "gio launch $entry failed"; return; }
  local run=""
  for _ in $(seq 100); do
    for f in "$work/runs"/run_*.txt; do [ -f "$f" ] && run=$f; done
    [ -n "$run" ] && break
    sleep 0.1
  done
  [ -n "$run" ] || { fail "$entry: the slideshow did not start"; return; }
  printf 'argc=3\n%s\n%s\n' "${odd_names[@]}" > "$work/expected_run.txt"
  diff -u "$work/expected_run.txt" "$run" || fail "$entry: the names did not arrive exactly"
}
launch "$apps/varneta-promitnout.desktop"
launch "$apps/varneta-slideshow.desktop"
# The KDE service menu's action is the same command.
{
  printf '[Desktop Entry]\nType=Application\nName=kde\n'
  sed -n 's/^Exec=/Exec=/p' "$prefix/share/kio/servicemenus/varneta-promitnout.desktop"
} > "$work/kde-action.desktop"
launch "$work/kde-action.desktop"

# Uninstalling removes every file the install wrote, and the private folder.
touch "$prefix/share/applications/users-own.desktop"
cmake -DMANIFEST="$build/install_manifest.txt" -P "$source_dir/desktop/uninstall.cmake" > /dev/null
left=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||')
[ "$left" = "share/applications/users-own.desktop" ] || fail "uninstall left or removed: $left"
[ -e "$prefix/lib/varneta" ] && fail "uninstall left lib/varneta"

# A DESTDIR install writes the same files under DESTDIR and none at the prefix.
rm -rf "$prefix"
opt_before=$([ -e /opt/varneta ] && echo yes || echo no)
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/varneta > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
(cd "$work/stage/opt/varneta" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) > "$work/staged.txt"
diff -u "$work/files.txt" "$work/staged.txt" || fail "a DESTDIR install gives other files"
[ "$opt_before" = no ] && [ -e /opt/varneta ] && fail "DESTDIR was not honoured: /opt/varneta was written"
grep -qx 'Exec=/opt/varneta/bin/varneta-viewer %f' "$work/stage/opt/varneta/share/applications/varneta-viewer.desktop" ||
  fail "the staged entry does not name the final prefix"
DESTDIR="$work/stage" cmake -DMANIFEST="$build/install_manifest.txt" -P "$source_dir/desktop/uninstall.cmake" > /dev/null
left=$(cd "$work/stage" && find . \( -type f -o -type l \))
[ -z "$left" ] || fail "uninstall under DESTDIR left: $left"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "install tree: all checks passed"
