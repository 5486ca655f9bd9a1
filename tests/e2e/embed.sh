# A window shown inside a window of another program (a screen saver's preview
# inside the settings panel): the other window here is the test tray's strip.
# The picture shows there; when the other program ends, the window is closed
# and the program ends with exit code 0. A window id that names nothing is
# told apart.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start host "$E2E_BIN/tests/e2e/tray_host"
e2e_expect host "tray ready"
strip=$(sed -n 's/^strip //p' "$E2E_ARTIFACTS/host.stdout")
host_pid=$E2E_PID

E2E_FOREIGN=12345 "$E2E_BIN/tests/e2e/e2e_embed_probe" >"$E2E_ARTIFACTS/none.stdout" 2>&1
code=$?
[ "$code" = 3 ] && grep -qx "no foreign" "$E2E_ARTIFACTS/none.stdout" ||
  e2e_fail "a window id naming nothing was taken (exit code $code)"

E2E_FOREIGN=$strip e2e_start embed "$E2E_BIN/tests/e2e/e2e_embed_probe"
e2e_expect embed "foreign 192 24" "ready"
e2e_wait_colour embedded 0 0 255 >/dev/null
e2e_wait_for 5 "the embedded window was not drawn" e2e_screen_still
shot=$(e2e_screenshot embedded)
blue=$(e2e_count_colour "$shot" 0 0 192 24 0 0 255)
[ "$blue" = $((60 * 24)) ] || e2e_fail "the embedded window shows $blue blue pixels, not 60 x 24"
read -r w h x y <<<"$(e2e_find_colour "$shot" 0 0 255)"
[ "$w x $h at $x,$y" = "60 x 24 at 10,0" ] || e2e_fail "the embedded picture is $w x $h at $x,$y"

kill "$host_pid"
e2e_expect embed "close" "end"
e2e_wait_exit "$E2E_PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings embed
e2e_pass
