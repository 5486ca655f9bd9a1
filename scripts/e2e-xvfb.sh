#!/usr/bin/env bash
# Runs one command on a private X server (Xvfb) and always tears it down:
#   scripts/e2e-xvfb.sh [--wm] [--margins T,B,L,R] [--size WxH] -- COMMAND [ARGS...]
# --wm starts a plain window manager (openbox) first, for decorations, focus and
# the work-area hint; --margins keeps screen edges out of its work area (as
# panels would), and implies --wm. The command sees DISPLAY, E2E_ARTIFACTS (a folder for its
# screenshots and logs, kept after the run) and E2E_TMP (removed after the run).
# Exit code: the command's; 77 (skip) only when Xvfb itself is missing.
set -uo pipefail

wm=0
margins=""
size=1024x768
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=1; shift ;;
    --margins) wm=1; margins=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--wm] [--size WxH] -- COMMAND..." >&2; exit 2; }

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
export E2E_TMP
# Artifacts are named after the test: E2E_NAME, else the first script named.
name=${E2E_NAME:-}
if [ -z "$name" ]; then
  for a in "$@"; do case "$a" in *.sh) name=$(basename "$a" .sh); break ;; esac; done
fi
name=${name:-$(basename "$1")}
export E2E_ARTIFACTS=${E2E_ARTIFACTS:-${PROJECT_BINARY_DIR:-$PWD}/e2e-artifacts/$name}
rm -rf "$E2E_ARTIFACTS"
mkdir -p "$E2E_ARTIFACTS"

xvfb_pid=""
wm_pid=""
cleanup() {
  # Anything the test started in the background goes first, then the server.
  local pids
  pids=$(jobs -p)
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  for p in $pids; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$E2E_TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# -displayfd lets the server pick a free display number itself, so parallel
# tests never race for one.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
  3>"$E2E_TMP/display" >"$E2E_ARTIFACTS/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$E2E_TMP/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$E2E_TMP/display" ]; then
  echo "FAIL: Xvfb did not start" >&2
  cat "$E2E_ARTIFACTS/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$E2E_TMP/display")"

# A clean desktop session of our own: no accessibility bus, no settings daemon,
# no user configuration leaking in.
export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_CACHE_HOME="$E2E_TMP/cache"
export XDG_DATA_HOME="$E2E_TMP/data" XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GTK_THEME=Adwaita
unset WAYLAND_DISPLAY PLATFORM_BACKEND PLATFORM_SCRIPT DBUS_SESSION_BUS_ADDRESS

if [ "$wm" = 1 ]; then
  if ! command -v openbox >/dev/null; then
    echo "FAIL: openbox is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  config=()
  if [ -n "$margins" ]; then
    IFS=, read -r m_top m_bottom m_left m_right <<<"$margins"
    cat >"$E2E_TMP/openbox.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$m_top</top><bottom>$m_bottom</bottom><left>$m_left</left><right>$m_right</right></margins>
</openbox_config>
XML
    config=(--config-file "$E2E_TMP/openbox.xml")
  fi
  openbox --sm-disable "${config[@]}" >"$E2E_ARTIFACTS/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "FAIL: the window manager did not start" >&2; exit 1; }
fi

"$@"
