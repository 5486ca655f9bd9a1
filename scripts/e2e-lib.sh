# Helpers for end-to-end tests; sourced by a test that scripts/e2e-xvfb.sh runs.
# A test calls e2e_start, waits for windows, drives them with xdotool, checks
# screenshots, and ends with e2e_pass (or any e2e_fail).

E2E_ARTIFACTS=${E2E_ARTIFACTS:?run under scripts/e2e-xvfb.sh}
# ImageMagick's threads only spin on screenshots this small, taking the
# processors from the tests and builds running beside; the results are the same.
export MAGICK_THREAD_LIMIT=1
E2E_BIN=${PROJECT_BINARY_DIR:?PROJECT_BINARY_DIR is not set}
E2E_PIDS=()

e2e_log() { echo "e2e: $*"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  e2e_screenshot failure >/dev/null 2>&1
  for f in "$E2E_ARTIFACTS"/*.stderr; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
  done
  exit 1
}

e2e_cleanup() {
  local p
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
}
trap e2e_cleanup EXIT

# e2e_start NAME PROGRAM [ARGS...]: starts a program in the background with
# GTK warnings made fatal; its pid is in E2E_PID, its output in NAME.stdout/.stderr,
# where its native controls were placed in NAME.controls.
e2e_start() {
  local name=$1; shift
  G_DEBUG=fatal-warnings PLATFORM_CONTROL_LOG="$E2E_ARTIFACTS/$name.controls" \
    "$@" >"$E2E_ARTIFACTS/$name.stdout" 2>"$E2E_ARTIFACTS/$name.stderr" &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
}

# e2e_wait_for SECONDS WHAT COMMAND [ARGS...]: runs COMMAND every 50 ms until
# it succeeds; fails naming WHAT when it has not after SECONDS. A slow machine
# waits longer, a fast one not at all.
e2e_wait_for() {
  local limit=$1 what=$2 i
  shift 2
  for ((i = 0; i < limit * 20; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  e2e_fail "$what (after ${limit}s)"
}

# e2e_settled ID: the window's geometry and the screen both read the same
# twice in a row 50 ms apart (the window manager has placed it, the program
# has painted).
e2e_settled() {
  local before after shot_before shot_after
  before=$(xwininfo -id "$1" 2>/dev/null | grep -E 'Absolute|Width|Height') || return 1
  shot_before=$(import -window root -depth 8 rgb:- 2>/dev/null | md5sum)
  sleep 0.05
  after=$(xwininfo -id "$1" 2>/dev/null | grep -E 'Absolute|Width|Height') || return 1
  shot_after=$(import -window root -depth 8 rgb:- 2>/dev/null | md5sum)
  [ "$before" = "$after" ] && [ "$shot_before" = "$shot_after" ]
}

# e2e_screen_still: two screenshots 50 ms apart are the same (what was
# opened is drawn).
e2e_screen_still() {
  local a b
  a=$(import -window root -depth 8 rgb:- 2>/dev/null | md5sum)
  sleep 0.05
  b=$(import -window root -depth 8 rgb:- 2>/dev/null | md5sum)
  [ "$a" = "$b" ]
}

# e2e_screen_sum: a checksum of the screen as it is; e2e_screen_changed SUM:
# the screen is no longer the one of that checksum.
e2e_screen_sum() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }
e2e_screen_changed() { [ "$(e2e_screen_sum)" != "$1" ]; }

# e2e_unmapped ID: the window is no longer shown.
e2e_unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# e2e_more_windows PID N: the process shows more than N windows.
e2e_more_windows() { (($(xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l) > $2)); }

# e2e_is_active ID: the window has the keyboard focus.
e2e_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# e2e_expect NAME LINE...: waits (up to 10 s) until the program NAME printed
# these lines on stdout, in this order (other lines may come between), after
# the lines that earlier calls matched.
declare -A E2E_SEEN
e2e_expect() {
  local name=$1; shift
  local file="$E2E_ARTIFACTS/$name.stdout" from=${E2E_SEEN[$name]:-0} want at i
  want=$(printf '%s\n' "$@")
  for ((i = 0; i < 100; i++)); do
    at=$(awk -v from="$from" -v want="$want" '
      BEGIN { n = split(want, w, "\n"); k = 1 }
      NR > from && k <= n && $0 == w[k] { k++; last = NR }
      END { if (k > n) print last }' "$file")
    if [ -n "$at" ]; then
      E2E_SEEN[$name]=$at
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "$name did not print: $(tr '\n' '|' <<<"$want") (after line $from it printed: $(tail -n +$((from + 1)) "$file" | grep -v '^tick' | tr '\n' '|'))"
}

# e2e_wait_colour NAME R G B [SECONDS]: takes screenshots NAME.png until one
# shows a pixel of that colour (the program has painted); prints its path.
e2e_wait_colour() {
  local name=$1 limit=${5:-10} i shot w h
  for ((i = 0; i < limit * 4; i++)); do
    shot=$(e2e_screenshot "$name") || e2e_fail "no screenshot"
    w=$(identify -format %w "$shot") h=$(identify -format %h "$shot")
    if [ "$(e2e_count_colour "$shot" 0 0 "$w" "$h" "$2" "$3" "$4")" -gt 0 ]; then
      echo "$shot"
      return 0
    fi
    sleep 0.25
  done
  e2e_fail "$name: no rgb($2,$3,$4) on the screen after ${limit}s"
}

# e2e_find_colour PNG R G B [X Y W H]: prints "W H X Y", the bounding box
# (in screen coordinates) of the pixels of exactly that colour (not black),
# looked for in the rectangle X Y W H (default: the whole screen, window
# frames and their icons included); fails when there are none.
e2e_find_colour() {
  local png=$1 x=${5:-0} y=${6:-0} w=${7:-} h=${8:-} n box bw bh bx by
  [ -n "$w" ] || w=$(identify -format %w "$png")
  [ -n "$h" ] || h=$(identify -format %h "$png")
  n=$(e2e_count_colour "$png" "$x" "$y" "$w" "$h" "$2" "$3" "$4")
  [ "$n" -gt 0 ] || e2e_fail "no pixel of rgb($2,$3,$4) in $(basename "$png")"
  box=$(convert "$png" -crop "${w}x${h}+${x}+${y}" +repage -fill black +opaque "rgb($2,$3,$4)" \
    -trim -format '%w %h %X %Y' info: | tr -d '+')
  read -r bw bh bx by <<<"$box"
  echo "$bw $bh $((bx + x)) $((by + y))"
}

# e2e_find_in_client PNG R G B: e2e_find_colour within the client area
# X Y WIDTH HEIGHT only (the window manager shows the program's icon in the
# title bar).
e2e_find_in_client() { e2e_find_colour "$1" "$2" "$3" "$4" "$X" "$Y" "$WIDTH" "$HEIGHT"; }

# e2e_wait_exit PID [SECONDS]: waits for the program to end and sets E2E_CODE
# to its exit code; fails when it still runs after the time. Call it directly,
# not in $(...): only this shell can collect its own child's exit code.
e2e_wait_exit() {
  local pid=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && e2e_fail "process $pid still runs after ${limit}s"
  wait "$pid"
  E2E_CODE=$?
  return 0
}

# e2e_wait_window TITLE [SECONDS]: prints the id of the visible window whose
# title is exactly TITLE, once it is mapped.
e2e_wait_window() {
  local title=$1 limit=${2:-10} i id
  for ((i = 0; i < limit * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  e2e_fail "no visible window titled '$title' after ${limit}s"
}

# e2e_geometry ID: sets X Y WIDTH HEIGHT of the window's client area (root coordinates).
# (xwininfo, because xdotool counts a reparenting window manager's frame twice.)
e2e_geometry() {
  local info
  info=$(xwininfo -id "$1") || e2e_fail "no window $1"
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}

# e2e_control NAME ID: sets CL CT CR CB to the rectangle of control ID of the
# program NAME, in the client coordinates of its window, as last placed.
e2e_control() {
  local line
  line=$(awk -v id="$2" '$1 == "control" && $2 == id { last = $3 " " $4 " " $5 " " $6 }
    END { print last }' "$E2E_ARTIFACTS/$1.controls" 2>/dev/null)
  [ -n "$line" ] || e2e_fail "$1 has placed no control $2"
  read -r CL CT CR CB <<<"$line"
}

# e2e_click_control NAME ID: a click in the middle of that control,
# whose window's client area starts at X Y (see e2e_geometry).
e2e_click_control() {
  e2e_control "$@"
  xdotool mousemove $((X + (CL + CR) / 2)) $((Y + (CT + CB) / 2)) click 1
}

# e2e_start_window NAME TITLE PROGRAM [ARGS...]: e2e_start, then waits for
# the program's window titled TITLE; sets PID and ID, and X Y WIDTH HEIGHT
# to its client area once it has settled.
e2e_start_window() { e2e_start_painted "" "$@"; }

# e2e_start_dialog NAME TITLE PROGRAM [ARGS...]: e2e_start_window for a
# dialog program, once the dialog's face is painted.
e2e_start_dialog() { e2e_start_painted "212 208 200" "$@"; }

# e2e_start_painted "R G B" NAME TITLE PROGRAM [ARGS...]: e2e_start_window
# once a pixel of that colour is on the screen (shown.png); "" waits for none.
e2e_start_painted() {
  local colour=$1 name=$2 title=$3
  shift 3
  e2e_start "$name" "$@"
  PID=$E2E_PID
  ID=$(e2e_wait_window "$title") || exit 1  # (it said why)
  # shellcheck disable=SC2086  # the colour is three words
  [ -z "$colour" ] || e2e_wait_colour shown $colour >/dev/null
  e2e_wait_for 10 "the window '$title' did not settle" e2e_settled "$ID"
  e2e_geometry "$ID"
}

# e2e_exits_zero [WHAT]: the program PID ends within 5 s with exit code 0
# (WHAT, if given, names what ended it in the failure).
e2e_exits_zero() {
  e2e_wait_exit "$PID" 5
  [ "$E2E_CODE" = 0 ] || e2e_fail "${1:+$1: }exit code $E2E_CODE"
}

# e2e_finish NAME KEY: KEY sent to the window ID must end the program PID
# within 5 s with exit code 0, and NAME must have printed no GTK warning;
# then the test passes.
e2e_finish() {
  xdotool windowactivate --sync "$ID" key "$2"
  e2e_exits_zero
  e2e_no_gtk_warnings "$1"
  e2e_pass
}

# e2e_window_of PID: sets ID to a visible window of that process (a
# full-screen program's window has no title to find it by).
e2e_window_of() {
  ID=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1)
  [ -n "$ID" ] || e2e_fail "no visible window of process $1"
}

# e2e_settings KEY LINE...: the settings the programs read, as the registry
# file of the current user holds them: the demo key KEY with these value
# lines ("interval"=dword:00000005, "slozka"="...").
e2e_settings() {
  local key=$1
  shift
  mkdir -p "$XDG_CONFIG_HOME/varneta"
  {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\%s]\n' "$key"
    printf '%s\n' "$@"
  } >"$XDG_CONFIG_HOME/varneta/registry.reg"
}

# e2e_menu_item POPUP_X ITEM_Y: a click on the title of the menu bar's pop-up
# at POPUP_X, then, once the pop-up is on the screen, on its item at ITEM_Y
# (client coordinates of the window at X Y of the program PID, whose top row
# is the menu bar).
e2e_menu_item() {
  local shown
  shown=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l)
  xdotool mousemove $((X + $1)) $((Y + 12)) click 1
  # The pop-up is one more visible window of the program.
  e2e_wait_for 5 "the menu at x $1 did not open" e2e_more_windows "$PID" "$shown"
  e2e_wait_for 5 "the menu at x $1 was not drawn" e2e_screen_still
  xdotool mousemove $((X + $1 + 20)) $((Y + $2)) click 1
}

# e2e_choose_file PLACE: in the desktop's "Otevřít" chooser (waited for), a
# click on a place of its sidebar, then a double click on the first file
# listed there; returns once the chooser has closed. PLACE is home (the home
# folder) or started (the folder the program was started in, below Desktop).
# The folder as shown is chooser.png; X Y WIDTH HEIGHT are kept.
e2e_choose_file() {
  local chooser at
  # Where the place and then the first file lie in the chooser.
  case "$1" in
    home) at="40 60 250 85" ;;
    started) at="80 135 300 83" ;;
    *) e2e_fail "e2e_choose_file: no place '$1'" ;;
  esac
  chooser=$(e2e_wait_window "Otevřít") || exit 1
  e2e_wait_for 10 "the chooser 'Otevřít' did not take the keyboard" e2e_is_active "$chooser"
  e2e_wait_for 10 "the chooser 'Otevřít' did not settle" e2e_settled "$chooser"
  (
    e2e_geometry "$chooser"
    read -r px py fx fy <<<"$at"
    local before i
    before=$(e2e_screen_sum)
    xdotool mousemove $((X + px)) $((Y + py)) click 1
    # The folder is listed once the chooser has changed (unless it showed
    # that place already) and then holds still, twice, since the listing
    # follows the highlighted place.
    for ((i = 0; i < 20; i++)); do e2e_screen_changed "$before" && break; sleep 0.05; done
    e2e_wait_for 10 "the chooser did not list the place '$1'" e2e_settled "$chooser"
    e2e_wait_for 10 "the chooser did not list the place '$1'" e2e_settled "$chooser"
    e2e_screenshot chooser >/dev/null
    xdotool mousemove $((X + fx)) $((Y + fy)) click --repeat 2 --delay 80 1
  )
  e2e_wait_gone "Otevřít"
}

# e2e_save_as NAME FILE: in the desktop's "Uložit jako" chooser (waited for),
# NAME typed over the name it proposes (the chooser as it was is
# save_chooser.png), then Enter; waits (up to 5 s) until the program has
# written FILE, and fails when it has not; returns once the chooser has
# closed.
e2e_save_as() {
  local chooser
  chooser=$(e2e_wait_window "Uložit jako") || exit 1
  e2e_wait_for 10 "the chooser 'Uložit jako' did not take the keyboard" e2e_is_active "$chooser"
  e2e_wait_for 10 "the chooser 'Uložit jako' did not settle" e2e_settled "$chooser"
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  e2e_wait_for 5 "the chooser did not show the typed name" e2e_settled "$chooser"
  e2e_screenshot save_chooser >/dev/null
  xdotool key Return
  # Files are replaced by a rename: once there, the file is whole.
  e2e_wait_for 5 "nothing was saved as $2" test -s "$2"
  e2e_wait_gone "Uložit jako"
}

# e2e_wait_gone TITLE: waits (up to 5 s) until no visible window has that
# title; fails when one still has.
e2e_wait_gone() {
  e2e_wait_for 5 "the window '$1' did not close" e2e_no_window "$1"
}
e2e_no_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# e2e_shot_until NAME TEST [ARGS...]: screenshots NAME.png (for up to 5 s)
# until `TEST PNG ARGS...` succeeds; prints the last one's path either way
# (the checks that follow say what is wrong). TEST must not call e2e_fail.
e2e_shot_until() {
  local name=$1 test=$2 shot i
  shift 2
  for ((i = 0; i < 25; i++)); do
    shot=$(e2e_screenshot "$name")
    "$test" "$shot" "$@" && break
    sleep 0.2
  done
  echo "$shot"
}

# e2e_shot_holding NAME R G B N: screenshots until the client area X Y WIDTH
# HEIGHT holds N pixels of that colour (up to 5 s); prints the last one's path.
e2e_shot_holding() { e2e_shot_until "$1" e2e_count_is "$X" "$Y" "$WIDTH" "$HEIGHT" "$2" "$3" "$4" "$5"; }

# Tests for e2e_shot_until. e2e_count_is PNG X Y W H R G B N: the rectangle
# holds exactly N pixels of that colour; e2e_count_over ... N: more than N;
# e2e_pixel_is PNG X Y R G B: the pixel is exactly that colour.
e2e_count_is() { [ "$(e2e_count_colour "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8")" = "$9" ]; }
e2e_count_over() { [ "$(e2e_count_colour "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8")" -gt "$9" ]; }
e2e_pixel_is() { [ "$(e2e_pixel "$1" "$2" "$3")" = "$4 $5 $6" ]; }

# e2e_screenshot NAME: saves the whole screen as NAME.png; prints the path.
e2e_screenshot() {
  local out="$E2E_ARTIFACTS/$1.png"
  import -window root "$out" || return 1
  echo "$out"
}

# e2e_pixel PNG X Y: prints the pixel as "R G B" (0-255).
e2e_pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1
}

# e2e_expect_pixel PNG X Y R G B [TOLERANCE]
e2e_expect_pixel() {
  local png=$1 x=$2 y=$3 r=$4 g=$5 b=$6 tol=${7:-8} got
  got=$(e2e_pixel "$png" "$x" "$y")
  read -r gr gg gb <<<"$got"
  local d
  for d in $((gr - r)) $((gg - g)) $((gb - b)); do
    [ "${d#-}" -le "$tol" ] || e2e_fail "pixel ($x,$y) of $(basename "$png") is '$got', expected '$r $g $b'"
  done
}

# e2e_count_colour PNG X Y W H R G B: prints how many pixels of the rectangle
# have exactly that colour (not black).
e2e_count_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "rgb($6,$7,$8)" \
    -fill white -opaque "rgb($6,$7,$8)" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# e2e_no_gtk_warnings NAME: fails when the program printed a GLib/GTK warning.
e2e_no_gtk_warnings() {
  if grep -E '(Gtk|Gdk|GLib|GLib-GObject|Pango|cairo)-(WARNING|CRITICAL)|-WARNING \*\*|-CRITICAL \*\*' \
      "$E2E_ARTIFACTS/$1.stderr"; then
    e2e_fail "$1 printed GTK warnings"
  fi
}

e2e_pass() {
  echo "PASS"
  exit 0
}
