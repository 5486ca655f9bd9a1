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
e2e_start savedemo "$E2E_BIN/savedemo/savedemo"
PID=$E2E_PID
ID=$(e2e_wait_window Savedemo)
sleep 0.5
e2e_geometry "$ID"

menu_item() {
  xdotool mousemove $((X + 25)) $((Y + 12)) click 1
  sleep 0.4
  xdotool mousemove $((X + 45)) $((Y + $1)) click 1
}

# "&Otevřít": in the desktop's chooser, the home folder, whose one file is
# the image, and a double click on it.
menu_item 37
CHOOSER=$(e2e_wait_window "Otevřít")
sleep 1
(
  e2e_geometry "$CHOOSER"
  xdotool mousemove $((X + 40)) $((Y + 60)) click 1
  sleep 1.5
  xdotool mousemove $((X + 250)) $((Y + 85)) click --repeat 2 --delay 80 1
)
for ((i = 0; i < 25; i++)); do
  shot=$(e2e_screenshot opened)
  [ "$(e2e_count_colour "$shot" 0 0 1024 768 224 32 16)" -gt 0 ] && break
  sleep 0.2
done
# The red band along the image's top edge: 160 wide, centred.
read -r w h x y <<<"$(e2e_find_colour "$shot" 224 32 16)"
[ "$w x $h" = "160 x 10" ] || e2e_fail "the image's top band is drawn $w x $h"
[ "$x" = $((X + (WIDTH - 160) / 2)) ] || e2e_fail "the image is at x $x in a client area of $WIDTH at $X"

# "&Uložit": a new name in the chooser, which proposes the opened file.
menu_item 62
e2e_wait_window "Uložit jako" >/dev/null
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 "kopie.png"
sleep 0.5
xdotool key Return
saved="$HOME/kopie.png"
for ((i = 0; i < 25; i++)); do [ -s "$saved" ] && break; sleep 0.2; done
sleep 0.2
[ "$(head -c 4 "$saved" | tail -c 3)" = PNG ] || e2e_fail "$saved is not a PNG"
[ "$(compare -metric AE "$saved" "$HOME/photo.png" null: 2>&1)" = 0 ] || e2e_fail "the saved PNG differs from the image"

# "Uložit jako &JPEG": the picker opens on the current directory; accepted as
# it stands.
menu_item 87
e2e_wait_window "Vyberte požadovanou složku" >/dev/null
sleep 1
e2e_screenshot picker >/dev/null
xdotool key Return
for ((i = 0; i < 50; i++)); do [ -s "$E2E_TMP/out/kvalita_100.jpg" ] && break; sleep 0.2; done
sleep 0.3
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

xdotool windowactivate --sync "$ID" key alt+F4
e2e_wait_exit "$PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings savedemo
e2e_pass
