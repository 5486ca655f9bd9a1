# The screen saver as a display mode of the real XScreenSaver daemon: told to
# run it, the daemon starts the program in its own window ("-root", the window
# in XSCREENSAVER_WINDOW); activated, the screen shows the folder's photograph
# on the stored background; deactivated, the daemon ends the program and the
# screen is the desktop's again.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
command -v xscreensaver >/dev/null || e2e_fail "xscreensaver is not installed (scripts/install-deps.sh installs it)"
program="$E2E_BIN/screensaver/screensaver"
# The daemon refuses to start display modes as root: there, it and the
# program run as the unprivileged user, in a home of their own.
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || e2e_fail "running as root needs setpriv to start the daemon as nobody"
  chmod 755 "$E2E_TMP"
  export HOME="$E2E_TMP/nobody" XDG_CONFIG_HOME="$E2E_TMP/nobody/config"
  export XDG_CACHE_HOME="$E2E_TMP/nobody/cache" XDG_RUNTIME_DIR="$E2E_TMP/nobody/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
photos="$E2E_TMP/fotky"
mkdir -p "$photos"
convert -size 400x300 xc:'rgb(224,32,16)' -quality 100 "$photos/red.jpg"
e2e_settings Screensaver '"barvaPozadi"=dword:003c2814' '"interval"=dword:00000005' "\"slozka\"=\"$photos\""

# The daemon's settings: only this mode, no lock, no fading, no blanking of
# its own until told.
cat >"$HOME/.xscreensaver" <<CONF
mode:		one
selected:	0
lock:		False
splash:		False
fade:		False
unfade:		False
dpmsEnabled:	False
timeout:	1:00:00
captureStderr:	False
programs:	"Fotky" $program -root \n
CONF

[ ${#as_user[@]} -gt 0 ] && chown -R nobody:nogroup "$HOME"
e2e_start daemon "${as_user[@]}" xscreensaver -no-splash
daemon=$E2E_PID
for ((i = 0; i < 100; i++)); do
  "${as_user[@]}" xscreensaver-command -time >/dev/null 2>&1 && break
  kill -0 "$daemon" 2>/dev/null || e2e_fail "the daemon ended at start"
  sleep 0.1
done
"${as_user[@]}" xscreensaver-command -time >/dev/null 2>&1 || e2e_fail "the daemon does not answer"

# the_photo PNG: the red photograph at its natural size in the middle, the
# stored colour everywhere else.
the_photo() {
  [ "$(e2e_count_colour "$1" 0 0 1024 768 20 40 60)" = $((1024 * 768 - 400 * 300)) ]
}
"${as_user[@]}" xscreensaver-command -activate >/dev/null || e2e_fail "the daemon refused to activate"
shot=$(e2e_shot_until active the_photo)
the_photo "$shot" || e2e_fail "the screen does not show the photograph on the stored colour"
e2e_expect_pixel "$shot" 512 384 224 32 16 12
# (The daemon passes the option as "--root".)
saver=$(pgrep -f -- "^$program --?root" | head -n1)
[ -n "$saver" ] || e2e_fail "no screen saver process under the daemon"

"${as_user[@]}" xscreensaver-command -deactivate >/dev/null || e2e_fail "the daemon refused to deactivate"
for ((i = 0; i < 50; i++)); do
  kill -0 "$saver" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$saver" 2>/dev/null && e2e_fail "the screen saver still runs after the daemon deactivated"
shot=$(e2e_shot_until inactive e2e_count_is 0 0 1024 768 20 40 60 0)
e2e_count_is "$shot" 0 0 1024 768 20 40 60 0 || e2e_fail "the show stayed on the screen"
e2e_pass
