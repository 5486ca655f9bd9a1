# The screen saver as a display mode of the real XScreenSaver daemon: told to
# run it, the daemon starts the program in its own window ("-root", the window
# in XSCREENSAVER_WINDOW); activated, the screen shows the folder's photograph
# on the stored background; deactivated, the daemon ends the program and the
# screen is the desktop's again.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
source "$PROJECT_SOURCE_DIR/tests/e2e/xscreensaver-lib.sh"
program=$(xss_program "$E2E_BIN/screensaver/screensaver")
photos="$E2E_TMP/fotky"
mkdir -p "$photos"
convert -size 400x300 xc:'rgb(224,32,16)' -quality 100 "$photos/red.jpg"
e2e_settings Screensaver '"barvaPozadi"=dword:003c2814' '"interval"=dword:00000005' "\"slozka\"=\"$photos\""

xss_start one "$program -root"

# the_photo PNG: the red photograph at its natural size in the middle, the
# stored colour everywhere else.
the_photo() {
  [ "$(e2e_count_colour "$1" 0 0 1024 768 20 40 60)" = $((1024 * 768 - 400 * 300)) ]
}
xss -activate >/dev/null || e2e_fail "the daemon refused to activate"
shot=$(e2e_shot_until active the_photo)
the_photo "$shot" || e2e_fail "the screen does not show the photograph on the stored colour"
e2e_expect_pixel "$shot" 512 384 224 32 16 12
# (The daemon passes the option as "--root".)
saver=$(pgrep -f -- "^$program --?root" | head -n1)
[ -n "$saver" ] || e2e_fail "no screen saver process under the daemon"

xss -deactivate >/dev/null || e2e_fail "the daemon refused to deactivate"
for ((i = 0; i < 50; i++)); do
  kill -0 "$saver" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$saver" 2>/dev/null && e2e_fail "the screen saver still runs after the daemon deactivated"
shot=$(e2e_shot_until inactive e2e_count_is 0 0 1024 768 20 40 60 0)
e2e_count_is "$shot" 0 0 1024 768 20 40 60 0 || e2e_fail "the show stayed on the screen"
e2e_pass
