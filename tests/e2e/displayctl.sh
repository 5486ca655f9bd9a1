# The display control program on a desktop: its one icon sits in the tray
# with no window of its own; a right click opens the screen menu, from which
# "Režimy obrazovky" opens the display-mode dialog listing the screen's modes;
# "Zavřít" closes the dialog and "Konec" removes the icon and ends the program with
# exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
ZAVRIT=1

e2e_start tray "$E2E_BIN/tests/e2e/tray_host"
e2e_expect tray "tray ready"
e2e_start displayctl "$E2E_BIN/displayctl/displayctl"
PID=$E2E_PID
e2e_expect tray "icon 0 0 24 24"
sleep 0.5
shot=$(e2e_screenshot icon)
strip=$(e2e_count_colour "$shot" 0 0 24 24 64 64 64)
((strip < 24 * 24 - 20)) || e2e_fail "no icon drawn in the tray ($strip strip pixels in its cell)"

# menu_shot NAME: a right click on the icon, then a screenshot of the menu.
menu_shot() {
  xdotool mousemove 12 12 click 3
  sleep 0.8
  e2e_screenshot "$1"
}
shot=$(menu_shot menu)
# Xvfb has no power management (DPMS): "Povolit úsporný režim monitoru" is
# grey, without a pixel of the menu's normal text colour.
dark=$(e2e_count_colour "$shot" 40 97 240 14 46 52 54)
[ "$dark" = 0 ] || e2e_fail "the power-saving switch is not grey on a display without DPMS ($dark text pixels)"
normal=$(e2e_count_colour "$shot" 40 123 240 14 46 52 54)
((normal > 20)) || e2e_fail "\"Režimy obrazovky\" is not in the menu's normal text colour ($normal pixels)"
# hidden_main_window WHEN: the program's hidden main window, which carries
# the title, is never mapped (the menu and the dialog are its other windows).
hidden_main_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$PID" --name '^Displayctl Demo$' 2>/dev/null); do
    e2e_geometry "$id"
    ((HEIGHT > 200)) && continue  # the display-mode dialog
    ((X + WIDTH <= 0 && Y + HEIGHT <= 0)) && continue  # GDK's own off-screen helper window
    # The menu, and the icon itself (embedded in the tray).
    xprop -id "$id" _NET_WM_WINDOW_TYPE _XEMBED_INFO | grep -q '_POPUP_MENU\|_DROPDOWN_MENU\|_XEMBED_INFO(' && continue
    e2e_fail "$1: the hidden main window is on the screen: ${WIDTH}x$HEIGHT at $X,$Y"
  done
}
hidden_main_window "with the menu open"

# "Režimy obrazovky", the fifth command.
xdotool mousemove 80 129 click 1
# The hidden main window carries the same title: the dialog is the big one.
dialog_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Displayctl Demo$' 2>/dev/null); do
    e2e_geometry "$id"
    ((HEIGHT > 200)) && { echo "$id"; return 0; }
  done
  return 1
}
for ((i = 0; i < 50; i++)); do DLG=$(dialog_window) && break; sleep 0.2; done
[ -n "$DLG" ] || e2e_fail "no display-mode dialog"
hidden_main_window "with the dialog open"
sleep 1
e2e_geometry "$DLG"
shot=$(e2e_screenshot dialog)
# The list of modes is a white field.
read -r w h x y <<<"$(e2e_find_colour "$shot" 255 255 255)"
[ -n "$w" ] || e2e_fail "the dialog shows no white list"
# "Zavřít", wherever the dialog font put it.
e2e_click_control displayctl $ZAVRIT
sleep 1
dialog_window >/dev/null && e2e_fail "\"Zavřít\" left the dialog open"
kill -0 "$PID" 2>/dev/null || e2e_fail "closing the dialog ended the program"
hidden_main_window "after the dialog"

# "Konec", the last command: the icon goes and the program ends.
menu_shot menu_again >/dev/null
xdotool mousemove 80 155 click 1
e2e_exits_zero Konec
sleep 0.5
shot=$(e2e_screenshot after)
strip=$(e2e_count_colour "$shot" 0 0 24 24 64 64 64)
((strip == 24 * 24)) || e2e_fail "the icon stayed in the tray ($strip strip pixels in its cell)"
e2e_no_gtk_warnings displayctl
e2e_pass
