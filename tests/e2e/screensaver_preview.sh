# The screen saver's preview inside a window of another program ("/p ID"):
# the photograph fitted and centred on the button face, the name in yellow at
# its top; when the other program's window goes away, the screen saver ends
# with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
program="$E2E_BIN/screensaver/screensaver"

e2e_start host "$E2E_BIN/tests/e2e/preview_host"
host_pid=$E2E_PID
for ((i = 0; i < 50; i++)); do
  panel=$(sed -n 's/^panel //p' "$E2E_ARTIFACTS/host.stdout")
  [ -n "$panel" ] && break
  sleep 0.1
done
[ -n "$panel" ] || e2e_fail "the panel printed no id"

e2e_start preview "$program" /p "$panel"
PID=$E2E_PID
# 246 x 185 fits 320 x 240: natural size at (37, 27) of the panel, which lies
# at (100, 100) of the screen; the rest of the panel is the button face.
# (Up to 5 s, until the panel's sides are the button face.)
shot=$(e2e_shot_until preview e2e_count_is 100 127 320 185 212 208 200 $(((320 - 246) * 185)))
sides=$(e2e_count_colour "$shot" 100 127 320 185 212 208 200)
[ "$sides" = $(((320 - 246) * 185)) ] || e2e_fail "beside the picture $sides pixels of button face"
below=$(e2e_count_colour "$shot" 100 312 320 28 212 208 200)
[ "$below" = $((320 * 28)) ] || e2e_fail "below the picture $below pixels of button face"
yellow=$(e2e_count_colour "$shot" 100 106 320 21 255 255 32)
((yellow > 20)) || e2e_fail "no name in yellow above the picture ($yellow pixels)"
outside=$(e2e_count_colour "$shot" 0 0 1024 100 212 208 200)
[ "$outside" = 0 ] || e2e_fail "the preview spills out of the panel"

kill "$host_pid"
e2e_exits_zero "the panel going away"
e2e_no_gtk_warnings preview
e2e_pass
