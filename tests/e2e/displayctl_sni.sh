# The display control program where the panel hosts StatusNotifierItems (a
# watcher on the session bus) instead of an XEmbed tray: its icon registers
# there with its picture and the title as its tip, the panel's context-menu
# request opens the screen menu at the pointer, and "Konec" takes the icon
# off the bus and ends the program with exit code 0. With neither kind of
# notification area, start-up fails at once with a line on stderr.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
program="$E2E_BIN/displayctl/displayctl"

e2e_start alone "$program"
e2e_wait_exit "$E2E_PID" 5
[ "$E2E_CODE" != 0 ] || e2e_fail "without a notification area the program ended with 0"
grep -q "no notification area" "$E2E_ARTIFACTS/alone.stderr" ||
  e2e_fail "without a notification area stderr says: $(cat "$E2E_ARTIFACTS/alone.stderr")"

e2e_start bus dbus-daemon --session --nofork --print-address
for ((i = 0; i < 50; i++)); do
  address=$(head -n1 "$E2E_ARTIFACTS/bus.stdout")
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || e2e_fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$address

e2e_start panel "$E2E_BIN/tests/e2e/sni_host"
panel=$E2E_PID
e2e_expect panel "watcher ready"
e2e_start displayctl "$program"
PID=$E2E_PID
e2e_expect panel "tip Displayctl Demo"
item=$(sed -n 's/^item //p' "$E2E_ARTIFACTS/panel.stdout" | head -n1)
read -r size opaque <<<"$(sed -n 's/^pixmap //p' "$E2E_ARTIFACTS/panel.stdout" | head -n1)"
[ -n "$size" ] && [ "$size" != 0x0 ] && ((opaque > 50)) ||
  e2e_fail "the icon's picture: '$size' with '$opaque' pixels showing"
[ -z "$(xdotool search --onlyvisible --pid "$PID" --name '^Displayctl Demo$' 2>/dev/null)" ] ||
  e2e_fail "the hidden main window is on the screen"

# The panel asks for the context menu; it opens at the pointer.
xdotool mousemove 12 12
kill -USR1 "$panel"
shot=$(e2e_shot_until menu e2e_count_over 12 12 200 150 255 255 255 1000)
e2e_count_over "$shot" 12 12 200 150 255 255 255 1000 || e2e_fail "no menu at the pointer"
# "Konec", the last command.
xdotool mousemove 80 155 click 1
e2e_exits_zero Konec
e2e_expect panel "gone $item"
e2e_no_gtk_warnings displayctl
e2e_pass
