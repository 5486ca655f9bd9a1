# The copyright stamper on a desktop: "Zpracovat" with no folder says so in
# an error box; with a folder typed into the field it writes the stamped
# copies of its JPEG files into "Vystup" beside them and says "Hotovo";
# "Zavřít" ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
SLOZKA=201 ZPRACOVAT=203 ZAVRIT=1
pics="$E2E_TMP/fotky"
mkdir -p "$pics"
convert -size 400x300 xc:'rgb(20,40,160)' -quality 95 "$pics/modra.jpg"
convert -size 300x200 xc:'rgb(30,120,40)' -quality 95 "$pics/zelena.jpg"
echo "not a picture" >"$pics/poznamky.txt"

# close_box TITLE SHOT: waits for the message box of that caption, then Enter closes it.
close_box() {
  local box
  box=$(e2e_wait_window "$1") || exit 1
  e2e_wait_for 5 "the box '$1' did not settle" e2e_settled "$box"
  e2e_screenshot "box_$2" >/dev/null
  xdotool windowactivate --sync "$box" key Return
  e2e_wait_gone "$1"
}

e2e_start_dialog stamper Stamper "$E2E_BIN/stamper/stamper"

# An empty field: the error box, and nothing written anywhere.
e2e_click_control stamper $ZPRACOVAT
close_box Chyba empty
[ ! -e "$pics/Vystup" ] || e2e_fail "an output folder appeared without a folder chosen"

# The folder typed into the field, then "Zpracovat" (the keys and the click
# reach the program in this order), once the dialog has the keyboard back
# from the box.
e2e_wait_for 5 "the dialog did not take the keyboard back from the box" e2e_is_active "$ID"
e2e_click_control stamper $SLOZKA
xdotool type --delay 10 "$pics"
e2e_click_control stamper $ZPRACOVAT
for ((i = 0; i < 100; i++)); do
  [ -s "$pics/Vystup/modra.jpg" ] && [ -s "$pics/Vystup/zelena.jpg" ] && break
  sleep 0.1
done
[ "$(ls "$pics/Vystup" | tr '\n' ' ')" = "modra.jpg zelena.jpg " ] ||
  e2e_fail "the output folder holds: $(ls "$pics/Vystup" | tr '\n' ' ')"
# The notice lies across the middle of each copy: pixels far from the
# picture's colour there, none near the edges.
for f in modra zelena; do
  [ "$(identify -format '%wx%h' "$pics/Vystup/$f.jpg")" = "$(identify -format '%wx%h' "$pics/$f.jpg")" ] ||
    e2e_fail "$f.jpg changed its size"
  changed=$(compare -metric AE -fuzz 25% "$pics/$f.jpg" "$pics/Vystup/$f.jpg" null: 2>&1)
  convert "$pics/$f.jpg" -crop 300x20+0+0 "$E2E_TMP/before.png"
  convert "$pics/Vystup/$f.jpg" -crop 300x20+0+0 "$E2E_TMP/after.png"
  edge=$(compare -metric AE -fuzz 25% "$E2E_TMP/before.png" "$E2E_TMP/after.png" null: 2>&1)
  ((changed > 1000 && edge == 0)) || e2e_fail "$f.jpg: $changed pixels changed, $edge of them at the top edge"
done
# The "Hotovo" box has no caption: the newest window of the program.
newest_box() {
  box=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | grep -vx "$ID" | tail -n1)
  [ -n "$box" ]
}
e2e_wait_for 5 "no box after the folder was done" newest_box
e2e_wait_for 5 "the box 'Hotovo' did not settle" e2e_settled "$box"
e2e_screenshot done >/dev/null
xdotool windowactivate --sync "$box" key Return
e2e_wait_for 5 "the box 'Hotovo' did not close" e2e_unmapped "$box"

e2e_click_control stamper $ZAVRIT
e2e_exits_zero Zavřít
e2e_no_gtk_warnings stamper
e2e_pass
