# The metadata viewer on a desktop: a photograph opened through "&Otevřít" and
# the desktop's chooser sits centred at its natural size in the area above
# the list, on the application-workspace grey; the list below it shows its two
# headed columns and one line of text per EXIF row; "&Zavřít" empties both;
# Alt+F4 ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
mkdir -p "$E2E_TMP/fotky"
photo="$E2E_TMP/fotky/fotka.jpg"
convert -size 320x240 xc:'rgb(224,32,16)' -quality 95 "$photo"
# Nine rows; the texts in the 8-bit code page the viewer reads them in.
exiftool -q -n -overwrite_original -charset exif=cp1250 -ImageDescription='Hrad nad řekou' \
  -Model='Model X' -Artist='Jan Novák' -ExposureTime=0.004 -FNumber=2.8 -ISO=400 \
  -MeteringMode=5 -LightSource=1 -EXIF:Flash=25 "$photo" || e2e_fail "exiftool could not tag the photo"
rows=9

# find_near PNG R G B: "W H X Y", the bounding box of the pixels close to the
# colour (JPEG keeps a solid colour within a few levels).
find_near() {
  convert "$1" -fuzz 6% -fill black +opaque "rgb($2,$3,$4)" -trim -format '%w %h %X %Y' info: | tr -d '+'
}
# dark PNG X Y W H [LEVEL]: how many pixels of the rectangle are darker than
# LEVEL (50%; the theme draws header labels in a lighter grey).
dark() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold "${6:-50}%" -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# text_lines PNG X Y W H: how many bands of rows holding dark pixels the
# rectangle has (bands closer than three rows are one line of text).
text_lines() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 50% -negate -scale "1x$5!" \
    -depth 16 txt:- | awk -F'[(,)]' '
      NR > 1 && $3 > 0 { y = NR - 2; if (n == 0 || y - last > 3) n++; last = y }
      END { print n + 0 }'
}
SOUBOR=30

# Started in the photo's folder, where the chooser opens.
cd "$E2E_TMP/fotky" || e2e_fail "no temporary folder"
e2e_start_window metaview Metaview "$E2E_BIN/metaview/metaview"
shot=$(e2e_screenshot started)
# The client area starts below the menu bar, with the workspace grey.
top=
for ((y = Y; y < Y + 40; y++)); do
  [ "$(e2e_pixel "$shot" $((X + 5)) "$y")" = "128 128 128" ] && { top=$y; break; }
done
[ -n "$top" ] || e2e_fail "no workspace grey at the client area's top"
client_w=$WIDTH client_h=$((Y + HEIGHT - top))
list_top=$((top + client_h - 280))
e2e_log "client area $client_w x $client_h at $X,$top; list at $list_top"
grey=$(e2e_count_colour "$shot" "$X" "$top" "$client_w" $((client_h - 280)) 128 128 128)
[ "$grey" = $((client_w * (client_h - 280))) ] || e2e_fail "the picture area is not bare grey ($grey pixels)"
# The headers of both columns carry text; the list itself is empty.
(($(dark "$shot" "$X" "$list_top" 170 24 70) > 20)) || e2e_fail "no header text in the first column"
(($(dark "$shot" $((X + 170)) "$list_top" 300 24 70) > 20)) || e2e_fail "no header text in the second column"
[ "$(dark "$shot" "$X" $((list_top + 30)) "$client_w" 240)" = 0 ] || e2e_fail "the list is not empty at the start"

# "&Otevřít": in the chooser, the folder it was started in, whose one file
# is the photo.
e2e_menu_item $SOUBOR 37
e2e_choose_file started
e2e_wait_for 5 "the photo was not drawn" e2e_screen_still
shot=$(e2e_screenshot opened)
read -r w h x y <<<"$(find_near "$shot" 224 32 16)"
[ "$w x $h" = "320 x 240" ] || e2e_fail "the photo is drawn $w x $h, not at its natural size"
want_x=$((X + (client_w - 320) / 2)) want_y=$((top + (client_h - 282 - 240) / 2))
[ "$x,$y" = "$want_x,$want_y" ] || e2e_fail "the photo is at $x,$y, expected $want_x,$want_y"
# Below the picture area, two rows of grey above the list.
[ "$(e2e_count_colour "$shot" "$X" $((list_top - 2)) "$client_w" 2 128 128 128)" = $((client_w * 2)) ] ||
  e2e_fail "no two-pixel gap above the list"
# One line of text per row in each column, below the header.
n=$(text_lines "$shot" $((X + 2)) $((list_top + 18)) 160 250)
[ "$n" = "$rows" ] || e2e_fail "the first column shows $n lines, expected $rows"
n=$(text_lines "$shot" $((X + 172)) $((list_top + 18)) 290 250)
[ "$n" = "$rows" ] || e2e_fail "the second column shows $n lines, expected $rows"

# "&Zavřít": no photo, no rows, the headers stay.
e2e_menu_item $SOUBOR 62
shot=$(e2e_shot_until closed e2e_count_is "$X" "$top" "$client_w" $((client_h - 280)) 128 128 128 \
  $((client_w * (client_h - 280))))
[ "$(e2e_count_colour "$shot" "$X" "$top" "$client_w" $((client_h - 280)) 128 128 128)" = \
  $((client_w * (client_h - 280))) ] || e2e_fail "the photo is still shown after Zavřít"
[ "$(dark "$shot" "$X" $((list_top + 30)) "$client_w" 240)" = 0 ] || e2e_fail "rows are left after Zavřít"
(($(dark "$shot" "$X" "$list_top" 170 24 70) > 20)) || e2e_fail "the headers are gone after Zavřít"

e2e_finish metaview alt+F4
