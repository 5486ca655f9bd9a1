# "Spustit spořič obrazovky" of the display control program starts the
# desktop's screen saver: the X server's own where the desktop has none, the
# running XScreenSaver daemon where there is one.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
source "$PROJECT_SOURCE_DIR/tests/e2e/xscreensaver-lib.sh"

e2e_start tray "$E2E_BIN/tests/e2e/tray_host"
e2e_expect tray "tray ready"
e2e_start displayctl "$E2E_BIN/displayctl/displayctl"
PID=$E2E_PID
e2e_expect tray "icon 0 0 24 24"
# Once the icon is drawn in the tray's dark grey cell, it takes clicks.
cell_drawn() { ! e2e_count_is "$1" 0 0 24 24 64 64 64 $((24 * 24)); }
shot=$(e2e_shot_until icon cell_drawn)
cell_drawn "$shot" || e2e_fail "no icon drawn in the tray"

# start_saver: a right click on the icon, then the menu's first command.
start_saver() {
  xdotool mousemove 12 12 click 3
  local shot
  shot=$(e2e_shot_until menu e2e_count_over 12 12 200 150 255 255 255 1000)
  e2e_count_over "$shot" 12 12 200 150 255 255 255 1000 || e2e_fail "no menu at the icon"
  xdotool mousemove 80 28 click 1
}

[ "$("$E2E_BIN/tests/e2e/saver_state")" = "saver off" ] || e2e_fail "the server's saver is on at start"
start_saver
for ((i = 0; i < 50; i++)); do
  [ "$("$E2E_BIN/tests/e2e/saver_state")" = "saver on" ] && break
  sleep 0.1
done
[ "$("$E2E_BIN/tests/e2e/saver_state")" = "saver on" ] || e2e_fail "the X server's saver did not start"
# Any input ends the server's saver.
xdotool mousemove 500 500 mousemove 12 12
kill -0 "$PID" 2>/dev/null || e2e_fail "starting the saver ended the program"

xss_start blank
xss -time | grep -q "non-blanked" || e2e_fail "the daemon blanks already: $(xss -time)"
start_saver
for ((i = 0; i < 50; i++)); do
  xss -time | grep -q " blanked" && break
  sleep 0.1
done
xss -time | grep -q " blanked" || e2e_fail "the daemon did not blank: $(xss -time)"
xss -deactivate >/dev/null
kill -0 "$PID" 2>/dev/null || e2e_fail "starting the daemon's saver ended the program"
e2e_no_gtk_warnings displayctl
e2e_pass
