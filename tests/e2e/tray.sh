# A notification-area icon in the desktop's tray: it shows the icon, and the
# mouse buttons on it reach the window as its callback message with the mouse
# message (WM_LBUTTONDOWN 513, WM_LBUTTONUP 514, WM_RBUTTONDOWN 516,
# WM_RBUTTONUP 517, a double click WM_LBUTTONDBLCLK 515); a pop-up menu opened from the callback works there too.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start tray "$E2E_BIN/tests/e2e/tray_host"
e2e_expect tray "tray ready"
e2e_start probe "$E2E_BIN/tests/e2e/e2e_probe"
id=$(e2e_wait_window Probe)
e2e_expect probe "ready"
xdotool key i
e2e_expect probe "tray added 1"
e2e_expect tray "icon 0 0 24 24"
e2e_wait_for 5 "the tray did not draw the icon" e2e_screen_still
shot=$(e2e_screenshot tray)
# The strip is dark grey: the icon's picture covers part of its first cell.
strip=$(e2e_count_colour "$shot" 0 0 24 24 64 64 64)
((strip < 24 * 24 - 20)) || e2e_fail "no icon drawn in the tray ($strip strip pixels in its cell)"

xdotool mousemove 12 12 click 1
e2e_expect probe "tray 1 513" "tray 1 514"
sleep 0.6  # past the double-click time, so the next click starts anew
before=$(grep -c '^tray 1 ' "$E2E_ARTIFACTS/probe.stdout")
xdotool click --repeat 2 --delay 80 1
e2e_expect probe "tray 1 515" "tray 1 514"
clicks=$(grep '^tray 1 ' "$E2E_ARTIFACTS/probe.stdout" | tail -n +$((before + 1)) | tr '\n' ' ')
[ "$clicks" = "tray 1 513 tray 1 514 tray 1 515 tray 1 514 " ] || e2e_fail "a double click gave: $clicks"
sleep 0.6  # past the double-click time
# The right button's callback opens a pop-up menu at the pointer; its second
# item is chosen with the mouse.
xdotool click 3
e2e_expect probe "tray 1 516" "tray 1 517"
e2e_wait_for 5 "the pop-up menu was not drawn" e2e_screen_still
e2e_screenshot tray_menu >/dev/null
xdotool mousemove 40 52 click 1
e2e_expect probe "popup 40002"

xdotool windowactivate --sync "$id" key alt+F4
e2e_expect probe "end"
e2e_wait_exit "$E2E_PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings probe
e2e_pass
