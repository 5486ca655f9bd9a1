# The GTK backend end to end: a window program (e2e_probe) on a desktop with a
# window manager gets its client area shown where it is, and receives keys,
# mouse, wheel, dropped files, resizes, menu commands, a message box and a
# pop-up menu as the messages it expects.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start probe "$E2E_BIN/tests/e2e/e2e_probe"
id=$(e2e_wait_window Probe)
e2e_expect probe "ready"

# The client area: the red square is exactly 50 x 50 at the client's origin,
# below the menu bar; the rest is the class background (white).
e2e_wait_colour shown 255 0 0 >/dev/null
e2e_wait_for 5 "the window was not drawn" e2e_screen_still
shot=$(e2e_screenshot shown)
read -r w h ox oy <<<"$(e2e_find_colour "$shot" 255 0 0)"
[ "$w x $h" = "50 x 50" ] || e2e_fail "the red square is $w x $h"
e2e_geometry "$id"
[ "$ox" = "$X" ] || e2e_fail "client area at x $ox, window content at $X"
((oy > Y && oy < Y + 40)) || e2e_fail "client area at y $oy: no menu bar above it (window at $Y)"
e2e_expect_pixel "$shot" $((ox + 200)) $((oy + 150)) 255 255 255 0
e2e_expect_pixel "$shot" $((ox + 20)) $((oy - 10)) 246 245 244 24  # the menu bar, not the client

# Mouse, in client coordinates; the second click soon after is a double click.
xdotool mousemove $((ox + 20)) $((oy + 30)) click 1
e2e_expect probe "lbuttondown 20 30" "lbuttonup 20 30"
sleep 0.6  # past the double-click time, so the next click starts anew
xdotool mousemove $((ox + 125)) $((oy + 35)) click --repeat 2 --delay 80 1
e2e_expect probe "lbuttondown 125 35" "lbuttonup 125 35" "lbuttondblclk 125 35" "lbuttonup 125 35"
sleep 0.5  # past the double-click time
xdotool click 3
e2e_expect probe "rbuttondown 125 35"
xdotool click 4
e2e_expect probe "wheel 120"
xdotool click 5
e2e_expect probe "wheel -120"

# Keys as virtual-key codes; characters from TranslateMessage; Alt makes
# system keys.
xdotool key a
e2e_expect probe "keydown 65" "char 97" "keyup 65"
xdotool key F5 Escape Left Pause Return 7
e2e_expect probe "keydown 116" "keyup 116" "keydown 27" "keydown 37" "keydown 19" "keydown 13" \
  "char 13" "keydown 55" "char 55"
xdotool key shift+1
e2e_expect probe "keydown 16" "keydown 49" "char 33"
xdotool key alt+x
e2e_expect probe "syskeydown 18" "syskeydown 88"

# The pointer's position, also outside the window.
xdotool mousemove 900 700
xdotool key c
e2e_expect probe "cursor 900 700"

# The cursor is hidden while ShowCursor's count is below zero.
cursor_is() { [ "$("$E2E_BIN/tests/e2e/cursor_state")" = "cursor $1" ]; }
xdotool mousemove $((ox + 200)) $((oy + 100))
e2e_wait_for 5 "no cursor at the start" cursor_is shown
xdotool key h
e2e_expect probe "showcursor -1"
e2e_wait_for 5 "ShowCursor(FALSE) left the cursor" cursor_is hidden
xdotool key h
e2e_expect probe "showcursor 0"
e2e_wait_for 5 "ShowCursor(TRUE) did not bring it back" cursor_is shown

# The screen-saver switch is the X server's: off, then on again.
xdotool key s
e2e_expect probe "saver 1 0 set 1"
xdotool key s
e2e_expect probe "saver 0 1 set 1"

# A file dropped from a file manager.
dropped="$E2E_TMP/obrázek 1.png"
touch "$dropped"
"$E2E_BIN/tests/e2e/xdnd_drop" $((ox + 100)) $((oy + 80)) "$dropped" >/dev/null ||
  e2e_fail "the drop was not taken"
e2e_expect probe "drop 1 at 100,80" "file $dropped"

# The user resizes the window: the client size follows, down to the
# window's minimum tracking size.
xdotool windowsize "$id" 500 400
e2e_expect probe "size 500 $((400 - (oy - Y)))"
xdotool windowsize "$id" 100 80
e2e_wait_for 5 "the window did not settle" e2e_settled "$id"
e2e_geometry "$id"
((WIDTH >= 280 && HEIGHT >= 150)) || e2e_fail "the window shrank to $WIDTH x $HEIGHT, below its minimum"
xdotool windowsize "$id" 500 400
e2e_expect probe "size 500 $((400 - (oy - Y)))"

# A message box from a menu command: modal, while the program's timer goes on.
xdotool key t
e2e_expect probe "tick 1"
# (Alt+S opens the menu with its mnemonics live; Z is "&Zpráva".)
xdotool key alt+s
e2e_wait_for 5 "the menu was not drawn" e2e_screen_still
e2e_screenshot menu >/dev/null
xdotool key z
box=""
for _ in $(seq 50); do
  box=$(xdotool search --onlyvisible --name '^Probe$' | grep -v "^$id\$" | head -n1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || e2e_fail "no message box"
e2e_expect probe "command 32769"
seen=$(grep -c '^tick' "$E2E_ARTIFACTS/probe.stdout")
for ((i = 0; i < 50; i++)); do
  now=$(grep -c '^tick' "$E2E_ARTIFACTS/probe.stdout")
  ((now >= seen + 3)) && break
  sleep 0.1
done
((now >= seen + 3)) || e2e_fail "the timer stood still under the message box ($seen, then $now ticks)"
e2e_screenshot message_box >/dev/null
xdotool key Return
e2e_expect probe "box 1"

# A pop-up menu at the cursor; the second item is chosen by a click.
xdotool mousemove $((ox + 150)) $((oy + 100))
xdotool key m
e2e_wait_for 5 "the pop-up menu was not drawn" e2e_screen_still
shot=$(e2e_screenshot popup)
xdotool mousemove $((ox + 170)) $((oy + 100 + 40)) click 1
e2e_expect probe "popup 40002"

# "&Konec" through the menu bar ends the program with exit code 0: a click
# opens the menu, Up wraps to its last item.
xdotool mousemove $((ox + 30)) $((oy - 12)) click 1
e2e_wait_for 5 "the menu was not drawn" e2e_screen_still
xdotool key Up Return
e2e_expect probe "command 32768" "close" "end"
e2e_wait_exit "$E2E_PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings probe
e2e_pass
