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
# strip_in_cell PNG N: the icon's cell holds N pixels of the tray's strip
# colour; drawn_cell PNG: an icon covers it.
strip_in_cell() { e2e_count_is "$1" 0 0 24 24 64 64 64 "$2"; }
drawn_cell() { ! e2e_count_over "$1" 0 0 24 24 64 64 64 $((24 * 24 - 21)); }
shot=$(e2e_shot_until icon drawn_cell)
strip=$(e2e_count_colour "$shot" 0 0 24 24 64 64 64)
((strip < 24 * 24 - 20)) || e2e_fail "no icon drawn in the tray ($strip strip pixels in its cell)"

# menu_open: a pop-up menu of the program is on the screen.
menu_open() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_POPUP_MENU\|_DROPDOWN_MENU' && return 0
  done
  return 1
}
# menu_shot NAME: a right click on the icon, then a screenshot of the menu
# once it is drawn.
menu_shot() {
  xdotool mousemove 12 12 click 3
  e2e_wait_for 5 "$1: no menu at the icon" menu_open
  e2e_wait_for 5 "$1: the menu was not drawn" e2e_screen_still
  e2e_screenshot "$1"
}
# class_of ID: the window class the program gave the window ("" for windows
# of the toolkit's own, such as menus).
class_of() { xprop -id "$1" _VARNETA_WINDOW_CLASS 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p'; }
shot=$(menu_shot menu)
# Xvfb has no power management (DPMS): "Povolit úsporný režim monitoru" is
# grey, without a pixel of the menu's normal text colour.
dark=$(e2e_count_colour "$shot" 40 97 240 14 46 52 54)
[ "$dark" = 0 ] || e2e_fail "the power-saving switch is not grey on a display without DPMS ($dark text pixels)"
normal=$(e2e_count_colour "$shot" 40 123 240 14 46 52 54)
((normal > 20)) || e2e_fail "\"Režimy obrazovky\" is not in the menu's normal text colour ($normal pixels)"
# hidden_main_window WHEN: the program's hidden main window, which carries
# the title, is never mapped; what the program shows is the display-mode
# dialog, the menu and the icon, nothing else.
hidden_main_window() {
  local id class
  for id in $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null); do
    class=$(class_of "$id")
    e2e_geometry "$id"
    [ "$class" = Displayctl ] && e2e_fail "$1: the hidden main window is on the screen: ${WIDTH}x$HEIGHT at $X,$Y"
    [ "$class" = "#32770" ] && continue  # the display-mode dialog
    [ -z "$class" ] && ((X + WIDTH <= 0 && Y + HEIGHT <= 0)) && continue  # GDK's own off-screen helper window
    # The menu, and the icon itself (embedded in the tray).
    [ -z "$class" ] && xprop -id "$id" _NET_WM_WINDOW_TYPE _XEMBED_INFO |
      grep -q '_POPUP_MENU\|_DROPDOWN_MENU\|_XEMBED_INFO(' && continue
    e2e_fail "$1: a window of class '$class' is on the screen: ${WIDTH}x$HEIGHT at $X,$Y"
  done
}
hidden_main_window "with the menu open"

# "Režimy obrazovky", the fifth command.
xdotool mousemove 80 129 click 1
# The hidden main window carries the same title: the dialog is the window of
# the dialog class.
dialog_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$PID" --name '^Displayctl Demo$' 2>/dev/null); do
    [ "$(class_of "$id")" = "#32770" ] && { echo "$id"; return 0; }
  done
  return 1
}
no_dialog() { ! dialog_window >/dev/null; }
e2e_wait_for 10 "no display-mode dialog" dialog_window >/dev/null
DLG=$(dialog_window)
hidden_main_window "with the dialog open"
e2e_wait_for 10 "the dialog did not settle" e2e_settled "$DLG"
e2e_geometry "$DLG"
shot=$(e2e_screenshot dialog)
# The list of modes is a white field.
read -r w h x y <<<"$(e2e_find_colour "$shot" 255 255 255)"
[ -n "$w" ] || e2e_fail "the dialog shows no white list"
# "Zavřít", wherever the dialog font put it.
e2e_click_control displayctl $ZAVRIT
e2e_wait_for 5 "\"Zavřít\" left the dialog open" no_dialog
kill -0 "$PID" 2>/dev/null || e2e_fail "closing the dialog ended the program"
hidden_main_window "after the dialog"

# "Konec", the last command: the icon goes and the program ends.
menu_shot menu_again >/dev/null
xdotool mousemove 80 155 click 1
e2e_exits_zero Konec
shot=$(e2e_shot_until after strip_in_cell $((24 * 24)))
strip=$(e2e_count_colour "$shot" 0 0 24 24 64 64 64)
((strip == 24 * 24)) || e2e_fail "the icon stayed in the tray ($strip strip pixels in its cell)"
e2e_no_gtk_warnings displayctl
e2e_pass
