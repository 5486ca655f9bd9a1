# The graphics samples on a desktop: the lines scene first (the yellow line
# across the client area with its black centre line), "Plochy" fills the
# client area with the gradient and the dark red ellipse, "Text" shows the
# red vertical text at the right edge; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start grafika "$E2E_BIN/grafika/grafika"
PID=$E2E_PID
ID=$(e2e_wait_window "Ukázky grafiky v GDI\\+")  # a pattern: the plus escaped
e2e_geometry "$ID"
shot=$(e2e_wait_colour lines 255 255 64)

# The thick line from 20 to W - 20 (the black line lies on it, splitting
# the yellow box's rows but not its width).
read -r w h x y <<<"$(e2e_find_colour "$shot" 255 255 64 "$X" "$Y" "$WIDTH" 40)"
client_w=$((w + 40))
((client_w >= WIDTH - 2 && client_w <= WIDTH)) || e2e_fail "the top line is $w wide in a client $WIDTH wide"
[ "$x" = $((X + 20)) ] || e2e_fail "the top line starts at $x, not at $X + 20"
top=$((y + 6 - 20))  # the line is 12 wide around y = 20
e2e_expect_pixel "$shot" $((X + WIDTH / 2)) $((top + 20)) 0 0 0 0

CO_KRESLIT=100

# "Plochy": the dark red ellipse at (10, 10) over the gradient.
e2e_menu_item $CO_KRESLIT 62
shot=$(e2e_shot_until areas e2e_count_over "$X" "$top" "$WIDTH" 120 208 0 0 1000)
read -r w h x y <<<"$(e2e_find_colour "$shot" 208 0 0 "$X" "$top" "$WIDTH" 120)"
((w >= client_w / 2 - 22 && w <= client_w / 2 - 18 && h >= 98 && h <= 101)) ||
  e2e_fail "the red ellipse is $w x $h"
((x - X >= 10 && x - X <= 11 && y - top >= 10 && y - top <= 11)) || e2e_fail "the red ellipse is at $x,$y"
e2e_expect_pixel "$shot" "$X" "$top" 255 255 0 12
yellow=$(e2e_count_colour "$shot" "$X" "$top" "$WIDTH" 40 255 255 64)
[ "$yellow" = 0 ] || e2e_fail "the lines are still shown ($yellow pixels)"

# "Text": the red vertical text in the column from W - 40.
e2e_menu_item $CO_KRESLIT 87
shot=$(e2e_shot_until text e2e_count_over $((X + client_w - 45)) "$top" 45 400 255 0 0 200)
red=$(e2e_count_colour "$shot" $((X + client_w - 45)) "$top" 45 400 255 0 0)
[ "$red" -gt 200 ] || e2e_fail "no vertical text at the right edge ($red red pixels)"

e2e_finish grafika alt+F4
