# The colours program on a desktop: "Základní barvy" draws eight stripes the
# width of an eighth of the client area; a click on the green stripe lets the
# wood show through it alone; a click with Ctrl held on the red one adds red;
# "Barevný přechod" draws a new, opaque gradient; in the colour dialog of
# "Vybrat průhlednou barvu" a click on a swatch and Enter choose that colour, as
# the dialog's default button does; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start_window barvy Barvy "$E2E_BIN/barvy/barvy"
FUNKCE=90

e2e_menu_item $FUNKCE 37
shot=$(e2e_shot_until stripes e2e_count_over "$X" "$Y" "$WIDTH" "$HEIGHT" 0 0 255 0)
# The blue stripe is the client area's left eighth, below the menu bar.
read -r S H CX CY <<<"$(e2e_find_in_client "$shot" 0 0 255)"
[ "$CX" = "$X" ] || e2e_fail "the stripes start at x $CX, not $X"
[ "$S" = $((WIDTH / 8)) ] || e2e_fail "stripes $S wide in a client area $WIDTH wide"
STRIPE=$((S * H))
for c in "0 0 255 0" "255 0 0 1" "0 255 0 2" "255 255 0 3" "255 0 255 5" "255 255 255 6"; do
  read -r r g b k <<<"$c"
  read -r w h x y <<<"$(e2e_find_in_client "$shot" "$r" "$g" "$b")"
  [ "$w x $h at $x,$y" = "$S x $H at $((X + k * S)),$CY" ] || e2e_fail "rgb($r,$g,$b) lies $w x $h at $x,$y"
done

# A click on green: its stripe shows the wood through it, the others stay.
xdotool mousemove $((X + 2 * S + S / 2)) $((CY + H / 2)) click 1
shot=$(e2e_shot_holding green 0 255 0 0)
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 0 255 0)" = 0 ] || e2e_fail "green is still opaque"
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 255 0 0)" = $STRIPE ] || e2e_fail "red changed"

# Ctrl and a click on red add red to the marks.
xdotool mousemove $((X + S + S / 2)) $((CY + H / 3)) keydown ctrl click 1 keyup ctrl
shot=$(e2e_shot_holding red 255 0 0 0)
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 255 0 0)" = 0 ] || e2e_fail "red is still opaque"
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 0 255 0)" = 0 ] || e2e_fail "green lost its mark"
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 0 0 255)" = $STRIPE ] || e2e_fail "blue changed"

# "Barevný přechod": black at the left edge, near white at the right one.
e2e_menu_item $FUNKCE 62
shot=$(e2e_shot_until gradient e2e_pixel_is "$X" $((CY + 5)) 0 0 0)
e2e_expect_pixel "$shot" "$X" $((CY + 5)) 0 0 0 1
e2e_expect_pixel "$shot" $((X + WIDTH - 1)) $((CY + H - 1)) 255 255 255 6
e2e_expect_pixel "$shot" $((X + WIDTH / 2)) $((CY + H / 2)) 128 128 128 6

# New stripes, then "Vybrat průhlednou barvu": the blue swatch clicked and
# Enter pressed choose blue, wherever the dialog's focus was left.
e2e_menu_item $FUNKCE 37
e2e_shot_until stripes_again e2e_count_over "$X" "$Y" "$WIDTH" "$HEIGHT" 0 0 255 0 >/dev/null
read -r MX MY MW MH <<<"$X $Y $WIDTH $HEIGHT"
e2e_menu_item $FUNKCE 88
DLG=$(e2e_wait_window Barva) || exit 1
e2e_wait_for 10 "the colour dialog did not settle" e2e_settled "$DLG"
e2e_geometry "$DLG"
shot=$(e2e_screenshot colour_dialog)
read -r w h sx sy <<<"$(e2e_find_colour "$shot" 0 0 255 "$X" "$Y" "$WIDTH" "$HEIGHT")"
xdotool mousemove $((sx + w / 2)) $((sy + h / 2)) sleep 0.2 click 1 sleep 0.3 key Return
e2e_wait_for 5 "Enter left the colour dialog open" e2e_no_window Barva
read -r X Y WIDTH HEIGHT <<<"$MX $MY $MW $MH"
shot=$(e2e_shot_holding chosen_blue 0 0 255 0)
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 255 0 0)" = $STRIPE ] || e2e_fail "red is not opaque"

e2e_finish barvy alt+F4
