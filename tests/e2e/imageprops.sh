# The image properties dialog on a desktop: the dialog titled "Imageprops"
# shows its resource texts and an empty preview before any file is opened;
# "OK" (Enter on the default button) ends it with exit code 0.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"

e2e_start_dialog imageprops Imageprops "$E2E_BIN/imageprops/imageprops"
shot=$(e2e_screenshot empty)
# The text lines at the top left: dark pixels on the face; the preview
# below them holds no picture.
face=$(e2e_count_colour "$shot" $((X + 10)) $((Y + 10)) 150 100 212 208 200)
((face < 150 * 100 - 300)) || e2e_fail "no text lines ($face of 15000 pixels are the face colour)"

e2e_finish imageprops Return
