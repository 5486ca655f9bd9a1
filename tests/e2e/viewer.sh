# The viewer on a desktop: an image named on the command line sits centred at
# its natural size on the wood texture, which is tiled from the client area's
# corner; of three dropped files only the first is shown; a larger image is
# scaled down with its aspect kept; "&Zavřít" leaves the texture alone and
# "&Otevřít" proposes the last image; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
wood="$PROJECT_SOURCE_DIR/viewer/res/wood.png"
red="$E2E_TMP/red.png" green="$E2E_TMP/green.png" tall="$E2E_TMP/tall.png"
convert -size 401x301 xc:'rgb(224,32,16)' "$red"
convert -size 200x100 xc:'rgb(32,160,64)' "$green"
convert -size 1200x2000 xc:'rgb(16,48,192)' "$tall"

# texture_at PNG X Y [H]: how many pixels of the 128 x H rectangle at X Y
# (H 128 by default) differ from the top of the texture tile.
texture_at() {
  local h=${4:-128}
  convert "$wood" -crop "128x$h+0+0" +repage "png24:$E2E_TMP/tile.png"
  convert "$1" -crop "128x$h+$2+$3" +repage "png24:$E2E_TMP/seen.png"
  compare -metric AE "$E2E_TMP/seen.png" "$E2E_TMP/tile.png" null: 2>&1 || true
}

e2e_start_window viewer Viewer "$E2E_BIN/viewer/viewer" "$red"
SOUBOR=30
shot=$(e2e_screenshot natural)

# The client area starts below the menu bar, where the first tile lies.
top=
for ((y = Y; y < Y + 40; y++)); do
  [ "$(texture_at "$shot" "$X" "$y")" = 0 ] && { top=$y; break; }
done
[ -n "$top" ] || e2e_fail "no texture tile at the client area's corner"
# (Above the image, which starts more than 100 pixels down.)
[ "$(texture_at "$shot" $((X + 128)) "$top" 100)" = 0 ] || e2e_fail "the texture does not repeat to the right"
[ "$(texture_at "$shot" "$X" $((top + 128)))" = 0 ] || e2e_fail "the texture does not repeat downwards"
client_w=$WIDTH client_h=$((Y + HEIGHT - top))

# Natural size, centred, the odd pixel of each margin to the right and bottom.
read -r w h x y <<<"$(e2e_find_colour "$shot" 224 32 16)"
[ "$w x $h" = "401 x 301" ] || e2e_fail "the image is drawn $w x $h, not at its natural size"
[ "$x,$y" = "$((X + (client_w - 401) / 2)),$((top + (client_h - 301) / 2))" ] ||
  e2e_fail "the image is at $x,$y in a client area of $client_w x $client_h at $X,$top"

# Three files dropped: the first one is shown, the others ignored.
"$E2E_BIN/tests/e2e/xdnd_drop" $((X + 50)) $((top + 50)) "$green" "$red" "$tall" >/dev/null ||
  e2e_fail "the drop was not taken"
shot=$(e2e_shot_until dropped e2e_count_over "$X" "$top" "$client_w" "$client_h" 32 160 64 0)
read -r w h x y <<<"$(e2e_find_colour "$shot" 32 160 64)"
[ "$w x $h at $x,$y" = "200 x 100 at $((X + (client_w - 200) / 2)),$((top + (client_h - 100) / 2))" ] ||
  e2e_fail "the first dropped image is $w x $h at $x,$y"
red_left=$(e2e_count_colour "$shot" "$X" "$top" "$client_w" "$client_h" 224 32 16)
[ "$red_left" = 0 ] || e2e_fail "the second dropped file shows too ($red_left pixels)"

# Taller than the client area: the height limits, the width follows the aspect.
"$E2E_BIN/tests/e2e/xdnd_drop" $((X + 50)) $((top + 50)) "$tall" >/dev/null || e2e_fail "the drop was not taken"
shot=$(e2e_shot_until scaled e2e_count_over "$X" "$top" "$client_w" "$client_h" 16 48 192 0)
want_w=$((1200 * client_h / 2000))
read -r w h x y <<<"$(e2e_find_colour "$shot" 16 48 192)"
# The scaled edges blend with the texture; the solid inside must reach them
# within a pixel.
((h >= client_h - 2 && h <= client_h && w >= want_w - 2 && w <= want_w)) ||
  e2e_fail "the tall image is drawn $w x $h, expected $want_w x $client_h"
((x - X >= (client_w - want_w) / 2 && x - X <= (client_w - want_w) / 2 + 1)) ||
  e2e_fail "the tall image is not centred ($x in $X + $client_w)"

# "&Zavřít" from the menu: the bare texture again.
e2e_menu_item $SOUBOR 62
shot=$(e2e_shot_until closed e2e_count_is "$X" "$top" "$client_w" "$client_h" 16 48 192 0)
blue_left=$(e2e_count_colour "$shot" "$X" "$top" "$client_w" "$client_h" 16 48 192)
[ "$blue_left" = 0 ] || e2e_fail "the image is still shown after Zavřít ($blue_left pixels)"
[ "$(texture_at "$shot" $((X + 256)) $((top + 128)))" = 0 ] || e2e_fail "no texture after Zavřít"

# "&Otevřít": the desktop's chooser proposes the last image; Enter takes it.
e2e_menu_item $SOUBOR 37
chooser=$(e2e_wait_window "Otevřít") || exit 1
e2e_wait_for 10 "the chooser did not take the keyboard" e2e_is_active "$chooser"
e2e_wait_for 10 "the chooser did not settle" e2e_settled "$chooser"
e2e_screenshot chooser >/dev/null
xdotool key Return
shot=$(e2e_shot_until reopened e2e_count_over "$X" "$top" "$client_w" "$client_h" 16 48 192 0)
read -r w h x y <<<"$(e2e_find_colour "$shot" 16 48 192)"
((h >= client_h - 2 && w >= want_w - 2 && w <= want_w)) || e2e_fail "the reopened image is drawn $w x $h"

e2e_finish viewer alt+F4
