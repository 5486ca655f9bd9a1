# The skeleton on a desktop: its 800 x 600 window centred on the 1024 x 768
# screen, with the menu bar above the white client area; "&Konec" chosen with
# the mouse ends it with exit code 0, and so do Alt+F4 and the close box.
#   skeleton.sh wm | bare | workarea
# (bare: no window manager, so no frame; workarea: the desktop's work area is
# (40, 60)-(1024, 748), which the window is centred in.)
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mode=${1:-wm}
program="$E2E_BIN/skeleton/skeleton"

# start: runs the skeleton and sets ID and the client area X Y WIDTH HEIGHT.
start() { e2e_start_window "skeleton_$1" Skeleton "$program"; }

# ends_with_zero NAME: the program ends by itself, with exit code 0.
ends_with_zero() {
  e2e_exits_zero "$1"
  e2e_no_gtk_warnings "skeleton_$1"
}

start menu
e2e_wait_colour shown 255 255 255 >/dev/null  # the client area, painted
e2e_wait_for 5 "the window did not settle" e2e_settled "$ID"
shot=$(e2e_screenshot shown)
# Centred: the outer frame's corner at ((1024 - 800) / 2, (768 - 600) / 2) on
# the whole screen.
if [ "$mode" != bare ]; then
  read -r left _ top _ <<<"$(xprop -id "$ID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  frame_x=$((X - left)) frame_y=$((Y - top))
else
  frame_x=$X frame_y=$Y
fi
want="112,84"
[ "$mode" = workarea ] && want="$(((40 + 1024) / 2 - 400)),$(((60 + 748) / 2 - 300))"
[ "$frame_x,$frame_y" = "$want" ] || e2e_fail "the window is at $frame_x,$frame_y, not centred at $want"

# The class record's icon (202) reaches the desktop in its sizes.
icons=$(xprop -id "$ID" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) " ] || e2e_fail "window icons: '$icons'"

# The menu bar: the theme's bar colour with the dark text "Program" on it.
bar=$(e2e_count_colour "$shot" "$X" "$Y" 200 20 246 245 244)
((bar > 2000)) || e2e_fail "no menu bar at the top of the window ($bar bar pixels)"
text=$(convert "$shot" -crop "80x20+$X+$Y" -colorspace gray -threshold 50% -negate \
  -format '%[fx:int(mean*w*h+0.5)]' info:)
((text > 20)) || e2e_fail "no menu title on the bar ($text dark pixels)"
# The client area below it: COLOR_WINDOW, white, to the window's edges.
white=$(e2e_count_colour "$shot" "$X" $((Y + 40)) "$WIDTH" $((HEIGHT - 40)) 255 255 255)
((white == WIDTH * (HEIGHT - 40))) || e2e_fail "the client area is not all white ($white pixels)"

# "&Konec" with the mouse: the menu title, then the item under it.
# The item under the pointer is highlighted (the theme's selection colour).
shown=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | wc -l)
xdotool mousemove $((X + 30)) $((Y + 12)) click 1
e2e_wait_for 5 "the menu did not open" e2e_more_windows "$PID" "$shown"
xdotool mousemove $((X + 45)) $((Y + 37))
e2e_wait_colour menu_open 53 132 228 >/dev/null
e2e_wait_for 5 "the open menu was not drawn" e2e_screen_still
shot=$(e2e_screenshot menu_open)
read -r w h item_x item_y <<<"$(e2e_find_colour "$shot" 53 132 228)"
((item_x <= X + 45 && item_x + w > X + 45 && item_y <= Y + 37 && item_y + h > Y + 37)) ||
  e2e_fail "no highlighted menu item under the pointer ($w x $h at $item_x,$item_y)"
((item_y >= Y + 20)) || e2e_fail "the menu item is not below the bar"
xdotool click 1
ends_with_zero menu

if [ "$mode" = wm ]; then
  start alt_f4
  xdotool key alt+F4
  ends_with_zero alt_f4

  start close_box
  right=$((X + WIDTH + 1))
  xdotool mousemove $((right - 11)) $((Y - 11)) click 1
  ends_with_zero close_box
fi
e2e_pass
