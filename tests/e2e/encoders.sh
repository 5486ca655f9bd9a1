# The codec listing on a desktop: the dialog titled "Encoders" shows the
# listing's text in its edit field, longer than the field, so its vertical
# scroll bar stands beside the text with the pointer far away; Esc ends it with
# exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start_painted "255 255 255" encoders Encoders "$E2E_BIN/encoders/encoders"  # the edit field
xdotool mousemove 0 0
e2e_wait_for 5 "the dialog did not settle" e2e_screen_still
shot=$(e2e_screenshot listing)

# Text in the field's upper part: a good share of it is not white.
read -r w h x y <<<"$(e2e_find_colour "$shot" 255 255 255 "$X" "$Y" "$WIDTH" "$HEIGHT")"
((w > WIDTH / 2 && h > HEIGHT / 2)) || e2e_fail "the edit field is $w x $h in a dialog of $WIDTH x $HEIGHT"
white=$(e2e_count_colour "$shot" $((x + 4)) $((y + 4)) $((w / 2)) $((h / 2)) 255 255 255)
((white < w * h / 4 - 500)) || e2e_fail "no listing in the edit field ($white of $((w * h / 4)) pixels are white)"

# The scroll bar's trough, the theme's light grey, runs down the field's right
# edge beside the white text area (the slider, darker, covers part of it).
trough=$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 206 206 206)
((trough > HEIGHT * 4)) || e2e_fail "no scroll bar beside the listing ($trough trough pixels)"

e2e_finish encoders Escape
