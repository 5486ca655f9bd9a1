# The histogram program on a desktop: an image opened from the menu sits
# centred above the 2 x 2 block of histograms at the client area's bottom-left
# corner, each histogram one full bar for a one-colour image; the weighted
# conversion turns the picture grey and leaves the histograms until
# "&Histogram" recounts them; "&Zavřít" leaves the bare background; Alt+F4
# ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
img="$HOME/solid.png"
convert -size 300x200 xc:'rgb(200,100,50)' "$img"

e2e_start_window histogram Histogram "$E2E_BIN/histogram/histogram"

SOUBOR=25 ZOBRAZIT=95

# "&Otevřít": in the desktop's chooser, the home folder, whose one file is
# the image.
e2e_menu_item $SOUBOR 37
e2e_choose_file home
shot=$(e2e_wait_colour opened 200 100 50 5)

# The histograms: 512 x 200 of teal at the bottom-left corner of the client area.
read -r w h hx hy <<<"$(e2e_find_in_client "$shot" 64 128 128)"
[ "$w x $h" = "512 x 200" ] || e2e_fail "the histogram block is $w x $h"
[ "$hx,$((hy + h))" = "$X,$((Y + HEIGHT))" ] ||
  e2e_fail "the histograms end at $hx,$((hy + h)), the client area at $X,$((Y + HEIGHT))"

# The picture at natural size, centred across, above the histograms.
read -r w h x y <<<"$(e2e_find_in_client "$shot" 200 100 50)"
[ "$w x $h" = "300 x 200" ] || e2e_fail "the image is drawn $w x $h"
[ "$x" = $((X + (WIDTH - 300) / 2)) ] || e2e_fail "the image is at x $x in a client area of $WIDTH at $X"
((y + h <= hy)) || e2e_fail "the image reaches into the histograms ($y + $h > $hy)"

# bar PNG DX DY LEVEL R G B: the histogram at (DX, DY) in the block holds one
# 100-pixel bar of that colour in column LEVEL and nothing else of it.
bar() {
  local n
  n=$(e2e_count_colour "$1" $((hx + $2)) $((hy + $3)) 256 100 "$5" "$6" "$7")
  [ "$n" = 100 ] || e2e_fail "$(basename "$1"): $n pixels of rgb($5,$6,$7) in the histogram at $2,$3"
  n=$(e2e_count_colour "$1" $((hx + $2 + $4)) $((hy + $3)) 1 100 "$5" "$6" "$7")
  [ "$n" = 100 ] || e2e_fail "$(basename "$1"): the bar of rgb($5,$6,$7) is not in column $4"
}
bar "$shot" 0 0 116 116 116 116
bar "$shot" 256 0 200 200 0 0
bar "$shot" 0 100 100 0 100 0
bar "$shot" 256 100 50 0 0 50

# "&Vážený převod na stupně šedé": (30 R + 59 G + 11 B) / 100 = 124.
e2e_menu_item $ZOBRAZIT 113
shot=$(e2e_wait_colour grey 124 124 124 5)
read -r w h x2 y2 <<<"$(e2e_find_in_client "$shot" 124 124 124)"
[ "$w x $h at $x2,$y2" = "300 x 200 at $x,$y" ] || e2e_fail "the grey image is $w x $h at $x2,$y2"
bar "$shot" 0 0 116 116 116 116
bar "$shot" 256 0 200 200 0 0

# "&Histogram": recounted by plain brightness, all four at 124.
e2e_menu_item $ZOBRAZIT 37
shot=$(e2e_wait_colour recounted 124 0 0 5)
bar "$shot" 0 0 124 124 124 124
bar "$shot" 256 0 124 124 0 0
bar "$shot" 0 100 124 0 124 0
bar "$shot" 256 100 124 0 0 124

# "&Zavřít": only the window's background.
e2e_menu_item $SOUBOR 62
shot=$(e2e_shot_until closed e2e_count_is "$X" "$hy" 512 200 255 255 255 $((512 * 200)))
white=$(e2e_count_colour "$shot" "$X" "$hy" 512 200 255 255 255)
[ "$white" = $((512 * 200)) ] || e2e_fail "after Zavřít only $white pixels of the histograms' place are white"

e2e_finish histogram alt+F4
