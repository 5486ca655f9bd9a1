# The text-tag editor on a desktop: a tagged photograph opened through
# "&Otevřít" and the desktop's chooser appears at its natural size in the
# preview's top-left corner; the author typed into its field is written into
# the file by "&Uložit", the other tags stay; Esc ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$E2E_TMP/fotky"
photo="$E2E_TMP/fotky/fotka.jpg"
convert -size 120x80 xc:'rgb(224,32,16)' -quality 95 "$photo"
exiftool -q -overwrite_original -charset exif=cp1250 -EXIF:ImageDescription='Hrad nad řekou' \
  -EXIF:Artist='Jan Novák' -EXIF:Copyright='(c) Varneta' "$photo" || e2e_fail "exiftool could not tag the photo"
# find_near PNG R G B X Y W H: "W H X Y", the bounding box (screen coordinates)
# of the pixels close to the colour within the rectangle (JPEG keeps a solid
# colour within a few levels).
find_near() {
  convert "$1" -crop "$7x$8+$5+$6" +repage -fuzz 6% -fill black +opaque "rgb($2,$3,$4)" -trim \
    -format '%w %h %X %Y' info: | tr -d '+' | { read -r w h x y; echo "$w $h $((x + $5)) $((y + $6))"; }
}
# The title, author and copyright fields.
NAZEV=204 AUTOR=207 COPYRIGHT=208
tag() { exiftool -s3 -charset exif=cp1250 "-EXIF:$1" "$photo"; }

cd "$E2E_TMP/fotky" || e2e_fail "no temporary folder"
e2e_start_dialog metaedit Metaedit "$E2E_BIN/metaedit/metaedit"

# "&Otevřít" by its access key; in the chooser, the folder it was started
# in, whose one file is the photo.
xdotool windowactivate --sync "$ID" key alt+o
e2e_choose_file started
for ((i = 0; i < 40; i++)); do
  shot=$(e2e_screenshot opened)
  read -r w h x y <<<"$(find_near "$shot" 224 32 16 "$X" "$Y" "$WIDTH" "$HEIGHT")"
  [ "$w x $h" = "120 x 80" ] && break
  sleep 0.25
done
e2e_log "photo drawn $w x $h at $x,$y (client at $X,$Y)"
[ "$w x $h" = "120 x 80" ] || e2e_fail "the photo is drawn $w x $h, not at its natural size"
((x - X < 20 && y - Y < 20)) || e2e_fail "the photo is not in the preview's top-left corner"
# The fields below the preview hold the tags' texts (dark pixels in white).
text_in() {
  e2e_control metaedit "$1"
  convert "$shot" -crop "$((CR - CL - 4))x$((CB - CT - 4))+$((X + CL + 2))+$((Y + CT + 2))" +repage \
    -colorspace gray -threshold 40% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
for field in $NAZEV $AUTOR $COPYRIGHT; do
  (($(text_in "$field") > 20)) || e2e_fail "the field $field shows no text"
done

# The author field: all its text replaced, then "&Uložit".
e2e_click_control metaedit $AUTOR
e2e_wait_for 5 "the author field was not drawn" e2e_screen_still
xdotool key ctrl+a
xdotool type --delay 20 "Petra Mala"
e2e_wait_for 5 "the typed author was not drawn" e2e_screen_still
e2e_screenshot typed >/dev/null
xdotool key alt+u
author_is() { [ "$(tag Artist)" = "$1" ]; }
e2e_wait_for 10 "the author in the file did not become 'Petra Mala'" author_is "Petra Mala"
[ "$(tag Artist)" = "Petra Mala" ] || e2e_fail "the author in the file is '$(tag Artist)'"
[ "$(tag ImageDescription)" = "Hrad nad řekou" ] || e2e_fail "the title changed to '$(tag ImageDescription)'"
[ "$(tag Copyright)" = "(c) Varneta" ] || e2e_fail "the copyright changed to '$(tag Copyright)'"
[ "$(ls "$E2E_TMP/fotky")" = fotka.jpg ] || e2e_fail "files beside the photo: $(ls "$E2E_TMP/fotky")"

e2e_finish metaedit Escape
