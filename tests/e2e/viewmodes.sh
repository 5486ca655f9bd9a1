# The display-modes program on a desktop: an image opened from the menu sits
# centred at its natural size; "Roztáhnout" stretches it over the whole
# client area; "Cached bitmap" puts it at the top-left corner unscaled;
# "Různá kvalita" draws four reduced copies in a 2 x 2 grid; Alt+F4 ends it
# with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$HOME"
convert -size 200x100 xc:'rgb(224,32,16)' "$HOME/red.png"

e2e_start viewmodes "$E2E_BIN/viewmodes/viewmodes"
PID=$E2E_PID
ID=$(e2e_wait_window Viewmodes)
sleep 0.5
e2e_geometry "$ID"

# red_box PNG: "W H X Y" of the red pixels on the screen (the icon in the
# title bar has none of that red).
red_box() { e2e_find_colour "$1" 224 32 16; }
# shot_of NAME WANT: screenshots until the red box is WANT (up to 5 s).
shot_of() {
  local shot i box
  for ((i = 0; i < 25; i++)); do
    shot=$(e2e_screenshot "$1")
    box=$(red_box "$shot")
    [ "$box" = "$2" ] && break
    sleep 0.2
  done
  echo "$box"
}
# menu_item POPUP_X ITEM_Y: a click on the pop-up's title, then on its item.
menu_item() {
  xdotool mousemove $((X + $1)) $((Y + 12)) click 1
  sleep 0.4
  xdotool mousemove $((X + $1 + 20)) $((Y + $2)) click 1
}
SOUBOR=25 ZOBRAZENI=90

# "&Otevřít": in the desktop's chooser, the home folder, whose one file is
# the image, and a double click on it.
menu_item $SOUBOR 37
CHOOSER=$(e2e_wait_window "Otevřít")
sleep 1
(
  e2e_geometry "$CHOOSER"
  xdotool mousemove $((X + 40)) $((Y + 60)) click 1
  sleep 1.5
  xdotool mousemove $((X + 250)) $((Y + 85)) click --repeat 2 --delay 80 1
)
sleep 1

# Stretched first, which shows where the client area lies below the menu.
# (The scaled far edges blend with the background; the solid inside must
# reach them within a pixel.)
menu_item $ZOBRAZENI 62
box=$(shot_of stretched "$WIDTH")
read -r w h x top <<<"$box"
((w >= WIDTH - 1 && w <= WIDTH)) && [ "$x" = "$X" ] || e2e_fail "the stretched image is $w wide at $x, not $WIDTH at $X"
client_h=$((Y + HEIGHT - top))
((h >= client_h - 1 && h <= client_h)) || e2e_fail "the stretched image is $h high, not $client_h"
((top > Y && client_h > 300)) || e2e_fail "the stretched image is $w x $h at $x,$top"

menu_item $ZOBRAZENI 37
want="200 100 $((X + (WIDTH - 200) / 2)) $((top + (client_h - 100) / 2))"
box=$(shot_of fitted "$want")
[ "$box" = "$want" ] || e2e_fail "fitted: the image lies $box, expected $want"

menu_item $ZOBRAZENI 87
want="200 100 $X $top"
box=$(shot_of cached "$want")
[ "$box" = "$want" ] || e2e_fail "cached bitmap: the image lies $box, expected $want"

# Copies of 25 x 12 at x 5 and 35, y 5 and 22: the grid spans 55 x 29, with
# 5 pixels of background between the copies (the smoothing modes may blend
# their outer pixels).
menu_item $ZOBRAZENI 112
want="55 29 $((X + 5)) $((top + 5))"
box=$(shot_of quality "$want")
read -r w h x y <<<"$box"
((w >= 54 && w <= 55 && h >= 28 && h <= 29)) && [ "$x,$y" = "$((X + 5)),$((top + 5))" ] ||
  e2e_fail "various quality: the copies span $box, expected $want"
shot=$(e2e_screenshot quality_final)
n=$(e2e_count_colour "$shot" $((X + 5)) $((top + 5)) 55 29 224 32 16)
((n >= 4 * 24 * 11 && n <= 4 * 25 * 12)) || e2e_fail "the four copies hold $n red pixels"
gap=$(e2e_count_colour "$shot" $((X + 31)) $((top + 5)) 3 29 224 32 16)
[ "$gap" = 0 ] || e2e_fail "no gap between the copies ($gap red pixels)"

xdotool windowactivate --sync "$ID" key alt+F4
e2e_wait_exit "$PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings viewmodes
e2e_pass
