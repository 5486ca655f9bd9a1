# A dialog program with native controls: each control lies where the dialog
# manager put it, clicking and typing reach the program as the notifications
# it expects, and Enter in the edit ends the dialog (exit code 0).
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start dialog "$E2E_BIN/tests/e2e/e2e_dialog_probe"
id=$(e2e_wait_window "Dialog probe")
e2e_expect dialog "ready"
e2e_wait_colour shown 212 208 200 >/dev/null  # the dialog's face
e2e_wait_for 10 "the dialog did not settle" e2e_settled "$id"
e2e_geometry "$id"
# rect ID LEFT TOP RIGHT BOTTOM, in the dialog's client coordinates.
declare -A L T R B
while read -r _ cid l t r b; do
  L[$cid]=$l T[$cid]=$t R[$cid]=$r B[$cid]=$b
done < <(grep '^rect ' "$E2E_ARTIFACTS/dialog.stdout")
[ -n "${L[100]:-}" ] || e2e_fail "the program gave no control rectangles"
shot=$(e2e_screenshot shown)

# line_widths PNG X Y W H: the width of the dark pixels of each line of text
# in the rectangle, from the top (bands closer than three rows are one line).
line_widths() {
  local crop="$4x$5+$2+$3" first last
  while read -r first last; do
    convert "$1" -crop "$crop" +repage -crop "$4x$((last - first + 1))+0+$first" +repage \
      -colorspace gray -threshold 50% -negate -trim -format '%w\n' info:
  done < <(convert "$1" -crop "$crop" +repage -colorspace gray -threshold 50% -negate \
    -scale "1x$5!" -depth 16 txt:- | awk -F'[(,)]' '
      NR > 1 && $3 > 0 { y = NR - 2; if (n && y - last > 3) { print first, last; n = 0 }
                         if (!n) { first = y; n = 1 } last = y }
      END { if (n) print first, last }')
}

# The list box shows its rows, the list view its headers and cells: text
# (dark pixels) inside each rectangle, on the white of a list.
for cid in 102 103; do
  w=$((R[$cid] - L[$cid])) h=$((B[$cid] - T[$cid]))
  white=$(e2e_count_colour "$shot" $((X + L[$cid])) $((Y + T[$cid])) "$w" "$h" 255 255 255)
  ((white > w * h / 2)) || e2e_fail "control $cid: no list at its rectangle ($white white pixels)"
  dark=$(convert "$shot" -crop "${w}x${h}+$((X + L[$cid]))+$((Y + T[$cid]))" -colorspace gray \
    -threshold 40% -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
  ((dark > 50)) || e2e_fail "control $cid shows no text ($dark dark pixels)"
done

# The header "Název" is drawn in the dialog font as the list's cells are: as
# wide as the cell below that repeats it (a bold header is wider).
read -r header cell <<<"$(line_widths "$shot" $((X + L[103] + 2)) $((Y + T[103] + 2)) 76 \
  $((B[103] - T[103] - 4)) | sed -n '1p;4p' | tr '\n' ' ')"
[ -n "$cell" ] || e2e_fail "the list view shows fewer than four lines of text"
((header - cell <= 1 && cell - header <= 1)) ||
  e2e_fail "the header \"Název\" is $header pixels wide, the same text in a cell $cell"

# The edit is a white field at its rectangle; between the lists lies the
# dialog's face colour.
w=$((R[100] - L[100])) h=$((B[100] - T[100]))
white=$(e2e_count_colour "$shot" $((X + L[100])) $((Y + T[100])) "$w" "$h" 255 255 255)
((white > w * h / 2)) || e2e_fail "no edit field at the edit's rectangle ($white white pixels)"
e2e_expect_pixel "$shot" $((X + (R[102] + L[103]) / 2)) $((Y + (T[102] + B[102]) / 2)) 212 208 200 0

# centre ID: the screen point in the middle of a control.
centre() { echo $((X + (L[$1] + R[$1]) / 2)) $((Y + (T[$1] + B[$1]) / 2)); }

xdotool mousemove $(centre 101) click 1
e2e_expect dialog "check 1"
# The second row of the list box, then of the list view (below its header).
xdotool mousemove $((X + L[102] + 20)) $((Y + T[102] + 30)) click 1
e2e_expect dialog "list 1"
xdotool mousemove $((X + L[103] + 20)) $((Y + T[103] + 50)) click 1
e2e_expect dialog "view 1"

xdotool mousemove $(centre 100) click 1
e2e_expect dialog "edit focus"
xdotool type --delay 30 "Ahoj"
e2e_expect dialog "edit A" "edit Ah" "edit Aho" "edit Ahoj"
e2e_screenshot typed >/dev/null
xdotool key Return
e2e_expect dialog "ok Ahoj check=1 list=1 view=1" "end 1"
e2e_wait_exit "$E2E_PID" 5
[ "$E2E_CODE" = 0 ] || e2e_fail "exit code $E2E_CODE"
e2e_no_gtk_warnings dialog
e2e_pass
