# The transparency program on a desktop: a solid red image opened from the
# menu sits at its natural size in the client area's top-left corner over the
# wood; "&Přechod" lets the wood show through its left side; "&Od středu"
# leaves its centre opaque and its corners clear; "&Uložit" under a name
# without extension writes a PNG of exactly that name with the alpha of the
# fade; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$HOME"
convert -size 60x40 xc:'rgb(255,0,0)' "PNG24:$HOME/red.png"

# Started in the home folder, where the save chooser opens.
cd "$HOME" || e2e_fail "no home folder"
e2e_start_window pruhlednost Pruhlednost "$E2E_BIN/pruhlednost/pruhlednost"
SOUBOR=25 PRUHLEDNOST=95

# "&Otevřít": in the desktop's chooser, the home folder, whose one file is
# the image.
e2e_menu_item $SOUBOR 37
e2e_choose_file home
shot=$(e2e_shot_holding opened 255 0 0 2400)
read -r w h CX CY <<<"$(e2e_find_in_client "$shot" 255 0 0)"
[ "$w x $h" = "60 x 40" ] || e2e_fail "the image is drawn $w x $h"
[ "$CX" = "$X" ] || e2e_fail "the image is at x $CX, not at the client area's left edge $X"
# Right of it and below it: the wood, never red.
read -r r g b <<<"$(e2e_pixel "$shot" $((CX + 70)) $((CY + 10)))"
[ "$r $g $b" != "255 0 0" ] || e2e_fail "red right of the image"

# "&Přechod": alpha x * 255 / 60; the left column shows the wood, the right
# one nearly red; no pixel stays fully red.
e2e_menu_item $PRUHLEDNOST 37
shot=$(e2e_shot_holding ramp 255 0 0 0)
[ "$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 255 0 0)" = 0 ] || e2e_fail "red pixels after the ramp"
read -r r g b <<<"$(e2e_pixel "$shot" $((CX + 59)) $((CY + 20)))"
[ "$r" -ge 245 ] && [ "$g" -le 10 ] || e2e_fail "the right edge is rgb($r,$g,$b), not nearly red"
read -r r0 g0 b0 <<<"$(e2e_pixel "$shot" "$CX" $((CY + 20)))"
[ "$g0" -gt 40 ] || e2e_fail "the left edge is rgb($r0,$g0,$b0), not the wood"

# "&Od středu": centre (30, 20), radius 20: the centre opaque red, the
# corners the bare wood.
e2e_menu_item $PRUHLEDNOST 62
shot=$(e2e_shot_until radial e2e_pixel_is $((CX + 30)) $((CY + 20)) 255 0 0)
e2e_expect_pixel "$shot" $((CX + 30)) $((CY + 20)) 255 0 0 0
read -r r g b <<<"$(e2e_pixel "$shot" "$CX" "$CY")"
[ "$g" -gt 40 ] || e2e_fail "the corner is rgb($r,$g,$b), not the wood"

# "&Uložit": the chooser proposes nothing (it opens on the current folder);
# the name typed is used as it stands. (A name, not a path: the chooser's
# completion of a path in a large folder such as /tmp may swallow keys.)
e2e_menu_item $SOUBOR 62
saved="$HOME/faded"
e2e_save_as faded "$saved"
[ ! -e "$saved.png" ] || e2e_fail "an extension was added"
[ "$(head -c 4 "$saved" | tail -c 3)" = PNG ] || e2e_fail "the saved file is not a PNG"
[ "$(identify -format '%w x %h' "PNG:$saved")" = "60 x 40" ] || e2e_fail "the saved image is not 60 x 40"
alpha() { convert "PNG:$saved" -format "%[fx:int(255*p{$1,$2}.a+0.5)]" info:; }
[ "$(alpha 30 20)" = 255 ] || e2e_fail "the saved centre has alpha $(alpha 30 20)"
[ "$(alpha 0 0)" = 0 ] || e2e_fail "the saved corner has alpha $(alpha 0 0)"
[ "$(alpha 40 20)" = 128 ] || e2e_fail "the saved pixel (40, 20) has alpha $(alpha 40 20)"

e2e_finish pruhlednost alt+F4
