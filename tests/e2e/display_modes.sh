# Display modes as the programs see them. On Xvfb, whose RandR reports no
# refresh rate, the rate is 0 (the default), never an invented 60 Hz. On an
# Xorg server with the dummy video driver and several modes, the modes are
# listed with their rates, and a switch to 800 x 600 and back changes the
# screen, by the layer's calls and through the display-control program's
# dialog.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
probe="$E2E_BIN/tests/e2e/e2e_probe"

# modes NAME: the probe's listing, after the last "modes end" it printed.
modes() {
  awk '/^modes end$/ { n++ } END { print n + 0 }' "$E2E_ARTIFACTS/$1.stdout"
}

e2e_start xvfb "$probe"
id=$(e2e_wait_window Probe)
e2e_expect xvfb "ready"
xdotool windowactivate --sync "$id" key d
e2e_expect xvfb "modes end"
grep -qx "current 1024x768x32@0" "$E2E_ARTIFACTS/xvfb.stdout" ||
  e2e_fail "Xvfb's mode: $(grep '^current' "$E2E_ARTIFACTS/xvfb.stdout")"
grep -q '^mode .*@60$' "$E2E_ARTIFACTS/xvfb.stdout" && e2e_fail "a rate of 60 Hz Xvfb never reported"
xdotool windowactivate --sync "$id" key alt+F4
e2e_wait_exit "$E2E_PID" 5

# The Xorg server with the dummy driver, on a display of its own.
if ! [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  echo "SKIP: the dummy video driver is not installed (scripts/install-deps.sh installs xserver-xorg-video-dummy)"
  exit 77
fi
cat >"$E2E_TMP/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
  Modeline "640x480" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1024x768" "800x600" "640x480"
  EndSubSection
EndSection
CONF
mkdir -p "$E2E_TMP/xorg.conf.d"
e2e_start xorg Xorg -displayfd 3 -config "$E2E_TMP/xorg.conf" -configdir "$E2E_TMP/xorg.conf.d" \
  -noreset -nolisten tcp -novtswitch -sharevts -logfile "$E2E_ARTIFACTS/xorg.log" 3>"$E2E_TMP/xorg.display"
xorg=$E2E_PID
for ((i = 0; i < 100; i++)); do
  [ -s "$E2E_TMP/xorg.display" ] && break
  kill -0 "$xorg" 2>/dev/null || break
  sleep 0.1
done
if ! [ -s "$E2E_TMP/xorg.display" ]; then
  echo "SKIP: an Xorg server with the dummy driver cannot run here: $(grep -h -m1 -E '\(EE\)|Fatal' \
    "$E2E_ARTIFACTS/xorg.stderr" "$E2E_ARTIFACTS/xorg.log" 2>/dev/null | tail -n1)"
  exit 77
fi
export DISPLAY=":$(head -n1 "$E2E_TMP/xorg.display")"

e2e_start dummy "$probe"
# No window manager here: the window is there once the probe says so.
e2e_expect dummy "ready"
id=$(e2e_wait_window Probe)
e2e_key() { xdotool windowfocus --sync "$id" key "$1"; }
e2e_key d
e2e_expect dummy "modes end"
grep -qx "current 1024x768x32@60" "$E2E_ARTIFACTS/dummy.stdout" ||
  e2e_fail "the dummy's mode: $(grep '^current' "$E2E_ARTIFACTS/dummy.stdout")"
for m in 1024x768x32@60 800x600x32@60 640x480x32@60; do
  grep -qx "mode $m" "$E2E_ARTIFACTS/dummy.stdout" || e2e_fail "$m is not listed"
done

# screen_is WxH: the X server's screen has that size.
screen_is() {
  xdpyinfo | grep -q "dimensions: *$1 pixels" || e2e_fail "the screen is $(xdpyinfo | grep dimensions), not $1"
}
e2e_key w
e2e_expect dummy "switch 0"
screen_is 800x600
e2e_key d
e2e_expect dummy "current 800x600x32@60"
e2e_key r
e2e_expect dummy "reset 0"
screen_is 1024x768
e2e_key d
e2e_expect dummy "current 1024x768x32@60"
xdotool windowfocus --sync "$id" key alt+F4
e2e_wait_exit "$E2E_PID" 5

# The same switch and back through the display-control program's dialog:
# its list holds the modes in the order the probe printed them.
at=$(grep -n '^mode ' "$E2E_ARTIFACTS/dummy.stdout" | grep -m1 'mode 800x600x' | cut -d: -f1)
first=$(grep -n '^mode ' "$E2E_ARTIFACTS/dummy.stdout" | head -n1 | cut -d: -f1)
row=$((at - first))
e2e_start tray "$E2E_BIN/tests/e2e/tray_host"
e2e_expect tray "tray ready"
e2e_start displayctl "$E2E_BIN/displayctl/displayctl"
e2e_expect tray "icon 0 0 24 24"
cell_drawn() { ! e2e_count_is "$1" 0 0 24 24 64 64 64 $((24 * 24)); }
shot=$(e2e_shot_until icon cell_drawn)
cell_drawn "$shot" || e2e_fail "no icon drawn in the tray"
xdotool mousemove 12 12 click 3
shot=$(e2e_shot_until menu e2e_count_over 12 12 200 150 255 255 255 1000)
e2e_count_over "$shot" 12 12 200 150 255 255 255 1000 || e2e_fail "no menu at the icon"
# "Režimy obrazovky", the fifth command.
xdotool mousemove 80 129 click 1
# The hidden main window carries the same title: the dialog is the window of
# the dialog class.
dialog_window() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Displayctl Demo$' 2>/dev/null); do
    xprop -id "$w" _VARNETA_WINDOW_CLASS 2>/dev/null | grep -q '= "#32770"$' && { echo "$w"; return 0; }
  done
  return 1
}
e2e_wait_for 5 "no display-mode dialog" dialog_window >/dev/null
dlg=$(dialog_window)
e2e_geometry "$dlg"
shot=$(e2e_shot_until dialog e2e_count_over "$X" "$Y" "$WIDTH" "$HEIGHT" 255 255 255 1000)
# choose ROW: a click on the list's first row, then Down to ROW, then
# "Přepnout na vybraný".
choose() {
  e2e_control displayctl 202
  xdotool mousemove $((X + CL + 30)) $((Y + CT + 8)) click 1
  for ((k = 0; k < $1; k++)); do xdotool key Down; done
  e2e_click_control displayctl 203
}
choose "$row"
for ((i = 0; i < 50; i++)); do xdpyinfo | grep -q "dimensions: *800x600 pixels" && break; sleep 0.1; done
screen_is 800x600
choose 0
for ((i = 0; i < 50; i++)); do xdpyinfo | grep -q "dimensions: *1024x768 pixels" && break; sleep 0.1; done
screen_is 1024x768
e2e_no_gtk_warnings displayctl
e2e_pass
