# The transparency program on a desktop: a solid red image opened from the
# menu sits at its natural size in the client area's top-left corner over the
# wood; "&Přechod" lets the wood show through its left side; "&Od středu"
# leaves its centre opaque and its corners clear; "&Uložit" under a name
# without extension writes a PNG of exactly that name with the alpha of the
# fade; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$HOME"
convert -size 60x40 xc:'rgb(255,0,0)' "PNG24:$HOME/red.png"

e2e_start pruhlednost "$E2E_BIN/pruhlednost/pruhlednost"
PID=$E2E_PID
ID=$(e2e_wait_window Pruhlednost)
sleep 0.5
e2e_geometry "$ID"

menu_item() {
  xdotool mousemove $((X + $1)) $((Y + 12)) click 1
  sleep 0.4
  xdotool mousemove $((X + $1 + 20)) $((Y + $2)) click 1
}
SOUBOR=25 PRUHLEDNOST=95

# shot_until NAME R G B N: screenshots until the window holds N pixels of
# that colour (up to 5 s); prints the last one's path.
shot_until() {
  local shot i
  for ((i = 0; i < 25; i++)); do
    shot=$(e2e_screenshot "$1")
    [ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" "$2" "$3" "$4")" = "$5" ] && break
    sleep 0.2
  done
  echo "$shot"
}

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
shot=$(shot_until opened 255 0 0 2400)
read -r w h CX CY <<<"$(e2e_find_colour "$shot" 255 0 0 "$X" "$Y" "$WIDTH" "$HEIGHT")"
[ "$w x $h" = "60 x 40" ] || e2e_fail "the image is drawn $w x $h"
[ "$CX" = "$X" ] || e2e_fail "the image is at x $CX, not at the client area's left edge $X"
# Right of it and below it: the wood, never red.
read -r r g b <<<"$(e2e_pixel "$shot" $((CX + 70)) $((CY + 10)))"
[ "$r $g $b" != "255 0 0" ] || e2e_fail "red right of the image"

# "&Přechod": alpha x * 255 / 60; the left column shows the wood, the right
# one nearly red; no pixel stays fully red.
menu_item $PRUHLEDNOST 37
shot=$(shot_until ramp 255 0 0 0)
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 255 0 0)" = 0 ] || e2e_fail "red pixels after the ramp"
read -r r g b <<<"$(e2e_pixel "$shot" $((CX + 59)) $((CY + 20)))"
[ "$r" -ge 245 ] && [ "$g" -le 10 ] || e2e_fail "the right edge is rgb($r,$g,$b), not nearly red"
read -r r0 g0 b0 <<<"$(e2e_pixel "$shot" "$CX" $((CY + 20)))"
[ "$g0" -gt 40 ] || e2e_fail "the left edge is rgb($r0,$g0,$b0), not the wood"

# "&Od středu": centre (30, 20), radius 20: the centre opaque red, the
# corners the bare wood.
menu_item $PRUHLEDNOST 62
for ((i = 0; i < 25; i++)); do
  shot=$(e2e_screenshot radial)
  [ "$(e2e_pixel "$shot" $((CX + 30)) $((CY + 20)))" = "255 0 0" ] && break
  sleep 0.2
done
e2e_expect_pixel "$shot" $((CX + 30)) $((CY + 20)) 255 0 0 0
read -r r g b <<<"$(e2e_pixel "$shot" "$CX" "$CY")"
[ "$g" -gt 40 ] || e2e_fail "the corner is rgb($r,$g,$b), not the wood"

# "&Uložit": the chooser proposes nothing (it opens on the current folder);
# the full name typed is used as it stands.
menu_item $SOUBOR 62
e2e_wait_window "Uložit jako" >/dev/null
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 "$HOME/faded"
sleep 0.5
e2e_screenshot save_chooser >/dev/null
xdotool key Return
saved="$HOME/faded"
for ((i = 0; i < 25; i++)); do [ -s "$saved" ] && break; sleep 0.2; done
sleep 0.2
[ -f "$saved" ] || e2e_fail "nothing was saved as $saved"
[ ! -e "$saved.png" ] || e2e_fail "an extension was added"
[ "$(head -c 4 "$saved" | tail -c 3)" = PNG ] || e2e_fail "the saved file is not a PNG"
[ "$(identify -format '%w x %h' "PNG:$saved")" = "60 x 40" ] || e2e_fail "the saved image is not 60 x 40"
alpha() { convert "PNG:$saved" -format "%[fx:int(255*p{$1,$2}.a+0.5)]" info:; }
[ "$(alpha 30 20)" = 255 ] || e2e_fail "the saved centre has alpha $(alpha 30 20)"
[ "$(alpha 0 0)" = 0 ] || e2e_fail "the saved corner has alpha $(alpha 0 0)"
[ "$(alpha 40 20)" = 128 ] || e2e_fail "the saved pixel (40, 20) has alpha $(alpha 40 20)"

xdotool windowactivate --sync "$ID" key alt+F4
e2e_wait_exit "$PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings pruhlednost
e2e_pass
