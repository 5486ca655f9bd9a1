# The screen saver on a desktop: "/s" covers the whole screen with the
# folder's photograph centred at its natural size on the background colour
# from the registry, under a hidden cursor; a movement of the pointer along
# one axis or by 3 pixels does not end it, a diagonal one of 10 pixels does,
# and so does a key, each time with exit code 0. A second start beside it
# ends at once. "/c" opens the settings
# dialog, whose OK stores the folder typed into it.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
program="$E2E_BIN/screensaver/screensaver"
photos="$E2E_TMP/fotky"
mkdir -p "$photos"
convert -size 400x300 xc:'rgb(224,32,16)' -quality 100 "$photos/red.jpg"
# Not shown: only *.jpg entries count.
convert -size 400x300 xc:'rgb(32,160,64)' "$photos/green.png"

settings() {
  e2e_settings Screensaver '"barvaPozadi"=dword:003c2814' '"interval"=dword:00000005' "\"slozka\"=\"$photos\""
}

# shown NAME: screenshots until the photograph is on the screen; prints the path.
shown() {
  local i shot
  for ((i = 0; i < 50; i++)); do
    shot=$(e2e_screenshot "$1")
    [ "$(e2e_count_colour "$shot" 0 0 1024 768 20 40 60)" = $((1024 * 768 - 400 * 300)) ] && {
      echo "$shot"
      return 0
    }
    sleep 0.2
  done
  e2e_fail "$1: the photograph on the background never showed"
}

# running WHAT: the program has not ended. What is checked is that nothing
# happens, so the program is given half a second to see the movement.
running() {
  sleep 0.5
  kill -0 "$PID" 2>/dev/null || e2e_fail "$1 ended the screen saver"
}

settings
xdotool mousemove --sync 500 400
e2e_start screensaver_mouse "$program" /s
PID=$E2E_PID
shot=$(shown mouse)
r=$(e2e_pixel "$shot" 512 384)
read -r red green blue <<<"$r"
((red > 200 && green < 60 && blue < 60)) || e2e_fail "the middle of the screen is $r, not the red photograph"
[ "$("$E2E_BIN/tests/e2e/cursor_state")" = "cursor hidden" ] || e2e_fail "the cursor is not hidden"
# A second start beside the running show, in a process of its own, ends at
# once without a window; the first goes on.
e2e_start screensaver_second "$program" /s
e2e_wait_exit "$E2E_PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "the second start ended with $E2E_CODE"
[ -z "$(xdotool search --pid "$E2E_PID" 2>/dev/null)" ] || e2e_fail "the second start made a window"
kill -0 "$PID" 2>/dev/null || e2e_fail "the second start ended the first"
xdotool mousemove 600 400
running "a horizontal movement"
xdotool mousemove 503 403
running "a movement of 3 pixels"
xdotool mousemove 510 410
e2e_exits_zero "a diagonal movement"
e2e_no_gtk_warnings screensaver_mouse

e2e_start screensaver_key "$program" /S
PID=$E2E_PID
shown key >/dev/null
e2e_window_of "$PID"
xdotool windowactivate --sync "$ID" 2>/dev/null
xdotool key a
e2e_exits_zero "a key"
e2e_no_gtk_warnings screensaver_key

# The settings dialog: the stored folder in its box, replaced and stored.
e2e_start screensaver_settings "$program" /c
PID=$E2E_PID
ID=$(e2e_wait_window "Screensaver - Nastavení")
e2e_wait_for 10 "the settings dialog did not settle" e2e_settled "$ID"
e2e_screenshot settings >/dev/null
xdotool windowactivate --sync "$ID" 2>/dev/null
# The focus starts in the folder box with its text selected (xdotool types
# no slashes on this keyboard map: a plain name).
xdotool type --delay 30 jinde
xdotool key Return
e2e_exits_zero "OK in the settings dialog"
grep -qx '"slozka"="jinde"' \
  "$XDG_CONFIG_HOME/varneta/registry.reg" ||
  e2e_fail "the folder was not stored: $(cat "$XDG_CONFIG_HOME/varneta/registry.reg")"
e2e_no_gtk_warnings screensaver_settings
e2e_pass
