# The pixel editor on a desktop: an image of striped rows opened from the menu
# sits centred at its natural size; "N&egativ" inverts it on the screen;
# "&Kostky" turns the 32 x 32 block at its corner into the mean of its
# stripes; "&Stupně šedé" greys it all; "&Uložit" under a name ending in .bmp
# writes a BMP file holding the edited pixels; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$HOME"
img="$HOME/solid.png"
# Even rows rgb(200,100,50), odd rows rgb(100,200,150).
stripes=()
for ((r = 1; r < 40; r += 2)); do stripes+=(-draw "line 0,$r 59,$r"); done
convert -size 60x40 xc:'rgb(200,100,50)' -fill 'rgb(100,200,150)' "${stripes[@]}" "$img"

e2e_start_window pixeledit pixeledit "$E2E_BIN/pixeledit/pixeledit"

SOUBOR=25 UPRAVY=95

# "&Otevřít": in the desktop's chooser, the home folder, whose one file is
# the image.
e2e_menu_item $SOUBOR 37
e2e_choose_file home
shot=$(e2e_wait_colour opened 200 100 50 5)
read -r w h x y <<<"$(e2e_find_in_client "$shot" 200 100 50)"
# (The even rows span 39 of the 40.)
[ "$w x $h" = "60 x 39" ] || e2e_fail "the image is drawn $w x $h"
[ "$x" = $((X + (WIDTH - 60) / 2)) ] || e2e_fail "the image is at x $x in a client area of $WIDTH at $X"

# "N&egativ": 255 minus each channel, both stripes over the whole image.
e2e_menu_item $UPRAVY 37
shot=$(e2e_wait_colour negative 55 155 205 5)
for stripe in "55 155 205 0" "155 55 105 1"; do
  read -r r g b dy <<<"$stripe"
  read -r w h x2 y2 <<<"$(e2e_find_in_client "$shot" "$r" "$g" "$b")"
  [ "$w x $h at $x2,$y2" = "60 x 39 at $x,$((y + dy))" ] || e2e_fail "rgb($r,$g,$b) lies $w x $h at $x2,$y2"
  n=$(e2e_count_colour "$shot" "$x" "$y" 60 40 "$r" "$g" "$b")
  [ "$n" = 1200 ] || e2e_fail "$n pixels of rgb($r,$g,$b), not 1200"
done

# "&Kostky": origins x 0 (< 30) and y 0 (< 20), one block of 32 x 32 at the
# corner, 16 rows of each stripe: the mean rgb(105,105,155).
e2e_menu_item $UPRAVY 87
shot=$(e2e_wait_colour blocks 105 105 155 5)
read -r w h x2 y2 <<<"$(e2e_find_in_client "$shot" 105 105 155)"
[ "$w x $h at $x2,$y2" = "32 x 32 at $x,$y" ] || e2e_fail "the block is $w x $h at $x2,$y2"
n=$(e2e_count_colour "$shot" "$x" "$y" 32 32 105 105 155)
[ "$n" = 1024 ] || e2e_fail "only $n pixels of the block took its mean"

# "&Stupně šedé": (30 R + 59 G + 11 B) / 100 gives 110 in the block, 130 and
# 90 in the stripes.
e2e_menu_item $UPRAVY 62
shot=$(e2e_wait_colour grey 130 130 130 5)
read -r w h x2 y2 <<<"$(e2e_find_in_client "$shot" 130 130 130)"
[ "$w x $h at $x2,$y2" = "60 x 39 at $x,$y" ] || e2e_fail "the grey stripes are $w x $h at $x2,$y2"

# "&Uložit": the chooser proposes the opened name; a new one replaces it.
e2e_menu_item $SOUBOR 62
saved="$HOME/edited.bmp"
e2e_save_as edited.bmp "$saved"
[ "$(head -c 2 "$saved")" = BM ] || e2e_fail "the saved file is not a BMP"
[ "$(identify -format '%w x %h' "$saved")" = "60 x 40" ] || e2e_fail "the saved image is not 60 x 40"
# The block's 1024 pixels; of the other 1376, each stripe half.
for want in "110 1024" "130 688" "90 688"; do
  read -r v count <<<"$want"
  n=$(e2e_count_colour "$saved" 0 0 60 40 "$v" "$v" "$v")
  [ "$n" = "$count" ] || e2e_fail "the saved image has $n pixels of grey $v, not $count"
done

e2e_finish pixeledit alt+F4
