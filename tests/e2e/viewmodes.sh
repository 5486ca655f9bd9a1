# The display-modes program on a desktop: an image opened from the menu sits
# centred at its natural size; "Roztáhnout" stretches it over the whole
# client area; "Cached bitmap" puts it at the top-left corner unscaled;
# "Různá kvalita" draws four reduced copies in a 2 x 2 grid; Alt+F4 ends it
# with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$HOME"
convert -size 200x100 xc:'rgb(224,32,16)' "$HOME/red.png"

e2e_start_window viewmodes Viewmodes "$E2E_BIN/viewmodes/viewmodes"

# red_box PNG: "W H X Y" of the red pixels on the screen (the icon in the
# title bar has none of that red).
red_box() { e2e_find_colour "$1" 224 32 16; }
# red_box_is PNG WANT: whether the red box is WANT; a WANT of one number W
# asks for a box at least W - 1 wide.
red_box_is() {
  local box
  e2e_count_over "$1" 0 0 1024 768 224 32 16 0 || return 1
  box=$(red_box "$1")
  [ "$box" = "$2" ] || { [ "${2// /}" = "$2" ] && ((${box%% *} >= $2 - 1)); }
}
# shot_of NAME WANT: screenshots until the red box is WANT (up to 5 s);
# prints the last one's box.
shot_of() { red_box "$(e2e_shot_until "$1" red_box_is "$2")"; }
SOUBOR=25 ZOBRAZENI=90

# "&Otevřít": in the desktop's chooser, the home folder, whose one file is
# the image.
e2e_menu_item $SOUBOR 37
e2e_choose_file home
e2e_wait_colour opened 224 32 16 5 >/dev/null
e2e_wait_for 5 "the image was not drawn" e2e_screen_still

# Stretched first, which shows where the client area lies below the menu.
# (The scaled far edges blend with the background; the solid inside must
# reach them within a pixel.)
e2e_menu_item $ZOBRAZENI 62
box=$(shot_of stretched "$WIDTH")
read -r w h x top <<<"$box"
((w >= WIDTH - 1 && w <= WIDTH)) && [ "$x" = "$X" ] || e2e_fail "the stretched image is $w wide at $x, not $WIDTH at $X"
client_h=$((Y + HEIGHT - top))
((h >= client_h - 1 && h <= client_h)) || e2e_fail "the stretched image is $h high, not $client_h"
((top > Y && client_h > 300)) || e2e_fail "the stretched image is $w x $h at $x,$top"

e2e_menu_item $ZOBRAZENI 37
want="200 100 $((X + (WIDTH - 200) / 2)) $((top + (client_h - 100) / 2))"
box=$(shot_of fitted "$want")
[ "$box" = "$want" ] || e2e_fail "fitted: the image lies $box, expected $want"

e2e_menu_item $ZOBRAZENI 87
want="200 100 $X $top"
box=$(shot_of cached "$want")
[ "$box" = "$want" ] || e2e_fail "cached bitmap: the image lies $box, expected $want"

# Copies of 25 x 12 at x 5 and 35, y 5 and 22: the grid spans 55 x 29, with
# 5 pixels of background between the copies (the smoothing modes may blend
# their outer pixels).
e2e_menu_item $ZOBRAZENI 112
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

e2e_finish viewmodes alt+F4
