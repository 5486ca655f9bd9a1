# The colours program on a desktop: "Základní barvy" draws eight stripes the
# width of an eighth of the client area; a click on the green stripe lets the
# wood show through it alone; a click with Ctrl held on the red one adds red;
# "Barevný přechod" draws a new, opaque gradient; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start barvy "$E2E_BIN/barvy/barvy"
PID=$E2E_PID
ID=$(e2e_wait_window Barvy)
sleep 0.5
e2e_geometry "$ID"

# shot_until NAME R G B N: screenshots until the client area holds N pixels
# of that colour (up to 5 s); prints the last one's path.
shot_until() {
  local shot i
  for ((i = 0; i < 25; i++)); do
    shot=$(e2e_screenshot "$1")
    [ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" "$2" "$3" "$4")" = "$5" ] && break
    sleep 0.2
  done
  echo "$shot"
}

# menu_item POPUP_X ITEM_Y: a click on the pop-up's title, then on its item.
menu_item() {
  xdotool mousemove $((X + $1)) $((Y + 12)) click 1
  sleep 0.4
  xdotool mousemove $((X + $1 + 20)) $((Y + $2)) click 1
}
FUNKCE=90

menu_item $FUNKCE 37
for ((i = 0; i < 25; i++)); do
  shot=$(e2e_screenshot stripes)
  [ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 0 0 255)" -gt 0 ] && break
  sleep 0.2
done
# The blue stripe is the client area's left eighth, below the menu bar.
read -r S H CX CY <<<"$(e2e_find_colour "$shot" 0 0 255 "$X" "$Y" "$WIDTH" "$HEIGHT")"
[ "$CX" = "$X" ] || e2e_fail "the stripes start at x $CX, not $X"
[ "$S" = $((WIDTH / 8)) ] || e2e_fail "stripes $S wide in a client area $WIDTH wide"
STRIPE=$((S * H))
for c in "0 0 255 0" "255 0 0 1" "0 255 0 2" "255 255 0 3" "255 0 255 5" "255 255 255 6"; do
  read -r r g b k <<<"$c"
  read -r w h x y <<<"$(e2e_find_colour "$shot" "$r" "$g" "$b" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  [ "$w x $h at $x,$y" = "$S x $H at $((X + k * S)),$CY" ] || e2e_fail "rgb($r,$g,$b) lies $w x $h at $x,$y"
done

# A click on green: its stripe shows the wood through it, the others stay.
xdotool mousemove $((X + 2 * S + S / 2)) $((CY + H / 2)) click 1
shot=$(shot_until green 0 255 0 0)
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 0 255 0)" = 0 ] || e2e_fail "green is still opaque"
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 255 0 0)" = $STRIPE ] || e2e_fail "red changed"

# Ctrl and a click on red add red to the marks.
xdotool mousemove $((X + S + S / 2)) $((CY + H / 3)) keydown ctrl click 1 keyup ctrl
shot=$(shot_until red 255 0 0 0)
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 255 0 0)" = 0 ] || e2e_fail "red is still opaque"
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 0 255 0)" = 0 ] || e2e_fail "green lost its mark"
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 0 0 255)" = $STRIPE ] || e2e_fail "blue changed"

# "Barevný přechod": black at the left edge, near white at the right one.
menu_item $FUNKCE 62
for ((i = 0; i < 25; i++)); do
  shot=$(e2e_screenshot gradient)
  read -r r g b <<<"$(e2e_pixel "$shot" "$X" $((CY + 5)))"
  [ "$r $g $b" = "0 0 0" ] && break
  sleep 0.2
done
e2e_expect_pixel "$shot" "$X" $((CY + 5)) 0 0 0 1
e2e_expect_pixel "$shot" $((X + WIDTH - 1)) $((CY + H - 1)) 255 255 255 6
e2e_expect_pixel "$shot" $((X + WIDTH / 2)) $((CY + H / 2)) 128 128 128 6

xdotool windowactivate --sync "$ID" key alt+F4
e2e_wait_exit "$PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings barvy
e2e_pass
