# The real XScreenSaver daemon on the test's X server, for tests that source
# this after scripts/e2e-lib.sh. The daemon refuses to start display modes as
# root: there, it (and what it starts) runs as the unprivileged user, with a
# home of its own that the test's HOME and XDG folders then name.
command -v xscreensaver >/dev/null || e2e_fail "xscreensaver is not installed (scripts/install-deps.sh installs it)"
XSS_AS=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || e2e_fail "running as root needs setpriv to start the daemon as nobody"
  chmod 755 "$E2E_TMP"
  export HOME="$E2E_TMP/nobody" XDG_CONFIG_HOME="$E2E_TMP/nobody/config"
  export XDG_CACHE_HOME="$E2E_TMP/nobody/cache" XDG_RUNTIME_DIR="$E2E_TMP/nobody/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  XSS_AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# xss_program PATH: a path of the program PATH that the daemon's user can run.
# As root the build tree may sit where that user cannot look (under /root, a
# 0700 home), so the program is copied into the test's folder.
xss_program() {
  if [ ${#XSS_AS[@]} -eq 0 ]; then
    echo "$1"
    return
  fi
  mkdir -p "$E2E_TMP/bin"
  chmod 755 "$E2E_TMP/bin"
  install -m 755 "$1" "$E2E_TMP/bin/" || e2e_fail "cannot copy $1 for the daemon's user"
  # The modules it opens (the GTK backend, codecs), beside it as installed.
  install -m 644 "$E2E_BIN"/platform_*.so "$E2E_TMP/bin/" || e2e_fail "cannot copy the modules for the daemon's user"
  echo "$E2E_TMP/bin/$(basename "$1")"
}

# xss ARGS...: xscreensaver-command, as the daemon's user.
xss() { "${XSS_AS[@]}" xscreensaver-command "$@"; }

# xss_start MODE [PROGRAM]: the daemon in MODE ("one" for PROGRAM, "blank"),
# with no lock, no fading and no blanking of its own until told; waits until
# it answers. Its pid is in XSS_PID.
xss_start() {
  local i
  cat >"$HOME/.xscreensaver" <<CONF
mode:		$1
selected:	0
lock:		False
splash:		False
fade:		False
unfade:		False
dpmsEnabled:	False
timeout:	1:00:00
captureStderr:	False
programs:	"Fotky" ${2:-true} \n
CONF
  [ ${#XSS_AS[@]} -gt 0 ] && chown -R nobody:nogroup "$HOME"
  e2e_start daemon "${XSS_AS[@]}" xscreensaver -no-splash
  XSS_PID=$E2E_PID
  for ((i = 0; i < 100; i++)); do
    xss -time >/dev/null 2>&1 && return 0
    kill -0 "$XSS_PID" 2>/dev/null || e2e_fail "the daemon ended at start"
    sleep 0.1
  done
  e2e_fail "the daemon does not answer"
}
