# The saving program on a desktop: an image opened from the menu sits centred
# at its natural size; "&Uložit" under a name ending in .png writes a PNG of
# the image; "Uložit jako &JPEG" with the picker's proposal, the current
# directory, writes kvalita_0.jpg ... kvalita_100.jpg there, growing in size
# with the quality; Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$HOME" "$E2E_TMP/out"
# A noisy picture, so that the JPEG sizes follow the quality.
convert -size 160x120 plasma:fractal -seed 7 -depth 8 "png24:$HOME/photo.png"
convert "$HOME/photo.png" -fill 'rgb(224,32,16)' -draw 'rectangle 0,0 159,9' -depth 8 "png24:$HOME/photo.png"

# Started in the folder the series goes to: the picker proposes it.
cd "$E2E_TMP/out" || e2e_fail "no output folder"
e2e_start_window savedemo Savedemo "$E2E_BIN/savedemo/savedemo"
SOUBOR=25

# "&Otevřít": in the desktop's chooser, the home folder, whose one file is
# the image.
e2e_menu_item $SOUBOR 37
e2e_choose_file home
shot=$(e2e_wait_colour opened 224 32 16 5)
# The red band along the image's top edge: 160 wide, centred.
read -r w h x y <<<"$(e2e_find_colour "$shot" 224 32 16)"
[ "$w x $h" = "160 x 10" ] || e2e_fail "the image's top band is drawn $w x $h"
[ "$x" = $((X + (WIDTH - 160) / 2)) ] || e2e_fail "the image is at x $x in a client area of $WIDTH at $X"

# "&Uložit": a new name in the chooser, which proposes the opened file.
e2e_menu_item $SOUBOR 62
saved="$HOME/kopie.png"
e2e_save_as kopie.png "$saved"
[ "$(head -c 4 "$saved" | tail -c 3)" = PNG ] || e2e_fail "$saved is not a PNG"
[ "$(compare -metric AE "$saved" "$HOME/photo.png" null: 2>&1)" = 0 ] || e2e_fail "the saved PNG differs from the image"

# "Uložit jako &JPEG": the picker opens on the current directory; accepted as
# it stands.
e2e_menu_item $SOUBOR 87
picker=$(e2e_wait_window "Vyberte požadovanou složku") || exit 1
e2e_wait_for 10 "the folder picker did not take the keyboard" e2e_is_active "$picker"
e2e_wait_for 10 "the folder picker did not settle" e2e_settled "$picker"
e2e_screenshot picker >/dev/null
xdotool key Return
# The series is written in order, each file by a rename: the last one there
# means all are.
e2e_wait_for 10 "kvalita_100.jpg was not written" test -s "$E2E_TMP/out/kvalita_100.jpg"
n=$(find "$E2E_TMP/out" -name 'kvalita_*.jpg' | wc -l)
[ "$n" = 21 ] || e2e_fail "$n files of the series, not 21: $(ls "$E2E_TMP/out")"
previous=0
for ((q = 0; q <= 100; q += 5)); do
  f="$E2E_TMP/out/kvalita_$q.jpg"
  [ "$(identify -format '%m %w x %h' "$f")" = "JPEG 160 x 120" ] || e2e_fail "kvalita_$q.jpg is not a 160 x 120 JPEG"
  size=$(stat -c %s "$f")
  ((size > previous)) || e2e_fail "kvalita_$q.jpg ($size bytes) is not larger than the quality below ($previous)"
  previous=$size
done
e2e_log "series from $(stat -c %s "$E2E_TMP/out/kvalita_0.jpg") to $previous bytes"

e2e_finish savedemo alt+F4
