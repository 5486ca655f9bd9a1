# Typing into the desktop's open-file chooser: a bare name, which the chooser
# finds in the program's working folder while nothing else is proposed; a
# whole path typed at once; then a path typed into the location field after
# Ctrl+L. Every key arrives (the file opens), and GTK warns of nothing (its
# warnings are fatal here).
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
red="$E2E_TMP/red.png" green="$E2E_TMP/green.png"
convert -size 120x90 xc:'rgb(224,32,16)' "$red"
convert -size 120x90 xc:'rgb(32,160,64)' "$green"
convert -size 120x90 xc:'rgb(40,64,200)' "$E2E_TMP/blue.png"

cd "$E2E_TMP"
e2e_start_window viewer Viewer "$E2E_BIN/viewer/viewer"
cd - >/dev/null
SOUBOR=30

open_chooser() {
  e2e_menu_item $SOUBOR 37
  chooser=$(e2e_wait_window "Otevřít") || exit 1
  e2e_wait_for 10 "the chooser did not take the keyboard" e2e_is_active "$chooser"
  e2e_wait_for 10 "the chooser did not settle" e2e_settled "$chooser"
}

# shown R G B WHAT: the image of that colour fills 120 x 90 of the window.
shown() {
  local shot w h x y
  kill -0 "$PID" 2>/dev/null || e2e_fail "the viewer died while $4 was typed"
  shot=$(e2e_wait_colour "$4" "$1" "$2" "$3")
  read -r w h x y <<<"$(e2e_find_colour "$shot" "$1" "$2" "$3" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  [ "$w x $h" = "120 x 90" ] || e2e_fail "after $4 the image is drawn $w x $h"
}

open_chooser
xdotool type --delay 5 blue.png
e2e_wait_for 5 "the typed name was not shown" e2e_screen_still
xdotool key Return
shown 40 64 200 "a bare name"

open_chooser
xdotool type --delay 5 "$red"
e2e_wait_for 5 "the typed name was not shown" e2e_screen_still
xdotool key Return
shown 224 32 16 typed

open_chooser
xdotool key ctrl+l
xdotool type --delay 5 "$green"
e2e_wait_for 5 "the typed name was not shown" e2e_screen_still
xdotool key Return
shown 32 160 64 location

e2e_finish viewer alt+F4
