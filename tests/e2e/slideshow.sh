# The slideshow on a desktop: it covers the whole screen, window manager or
# not, with each image centred at its natural size on the background colour
# from the registry; the slides follow each other on the timer and the show
# ends by itself after the last one, or at once on Esc, with exit code 0.
# Without images it is the settings dialog: the swatch in the desktop colour,
# the interval typed over the proposed one, the check box ticked from the
# keyboard and Enter store the settings.
source "$PROJECT_SOURCE_DIR/scripts/e2e-lib.sh"
program="$E2E_BIN/slideshow/slideshow"
red="$E2E_TMP/red.png" green="$E2E_TMP/green.gif"
convert -size 400x300 xc:'rgb(224,32,16)' "$red"
convert -size 1600x1200 xc:'rgb(32,160,64)' "$green"

# settings INTERVAL: the background RGB(20, 40, 60) and the interval in seconds.
settings() {
  e2e_settings Slideshow '"barvaPozadi"=dword:003c2814' "$(printf '"interval"=dword:%08x' "$1")"
}

# The first slide at once, centred on a screen of nothing but the background.
settings 60
e2e_start slideshow_esc "$program" "$red" "$green"
PID=$E2E_PID
shot=$(e2e_wait_colour first 224 32 16)
e2e_wait_for 5 "the first slide was not drawn" e2e_screen_still
shot=$(e2e_screenshot first)
read -r w h x y <<<"$(e2e_find_colour "$shot" 224 32 16)"
[ "$w x $h at $x,$y" = "400 x 300 at 312,234" ] || e2e_fail "the image is $w x $h at $x,$y"
bg=$(e2e_count_colour "$shot" 0 0 1024 768 20 40 60)
[ "$bg" = $((1024 * 768 - 400 * 300)) ] || e2e_fail "only $bg pixels of the screen show the background"

# Esc ends the show at once.
e2e_window_of "$PID"
# (Without a window manager there is nothing to activate; the pointer is
# over the window anyway.)
xdotool windowactivate --sync "$ID" 2>/dev/null
xdotool key Escape
e2e_exits_zero Esc
e2e_no_gtk_warnings slideshow_esc

# Three seconds a slide: the larger image follows, scaled to the screen's
# size (its aspect is the screen's), and the show ends by itself.
settings 3
e2e_start slideshow_timer "$program" "$red" "$green"
PID=$E2E_PID
e2e_wait_colour timer_first 224 32 16 >/dev/null
shot=$(e2e_wait_colour timer_second 32 160 64)
e2e_wait_for 5 "the second slide was not drawn" e2e_screen_still
shot=$(e2e_screenshot timer_second)
n=$(e2e_count_colour "$shot" 0 0 1024 768 32 160 64)
[ "$n" = $((1024 * 768)) ] || e2e_fail "the second image covers $n pixels, not the whole screen"
e2e_exits_zero "the end of the show"
e2e_no_gtk_warnings slideshow_timer

# The settings dialog on a first start.
rm -rf "$XDG_CONFIG_HOME/varneta"
e2e_start slideshow_settings "$program"
PID=$E2E_PID
ID=$(e2e_wait_window "Slideshow - Nastavení") || exit 1
e2e_wait_for 10 "the settings dialog did not settle" e2e_settled "$ID"
e2e_geometry "$ID"
shot=$(e2e_screenshot settings)
swatch=$(e2e_count_colour "$shot" "$X" "$Y" "$WIDTH" "$HEIGHT" 58 110 165)
((swatch > 1000)) || e2e_fail "no swatch in the desktop colour ($swatch pixels)"
# The focus starts in the interval box with its text selected; what is typed
# replaces it, Shift+Home selects the new text, Tab goes on to the check box
# below it, the next control of the dialog's tab order, and Space ticks it.
xdotool windowactivate --sync "$ID" 2>/dev/null
xdotool type --delay 30 12
xdotool key shift+Home
# The check box shows that it has the focus: a dark dotted frame around it
# (pixels darker than the dialog face with the focus and not without it,
# along its four sides).
e2e_control slideshow_settings 202
box() { convert "$1" -crop "$((CR - CL))x$((CB - CT))+$((X + CL))+$((Y + CT))" +repage \
  -colorspace gray -threshold 75% "$2"; }
typed=$(e2e_screenshot check_unfocused)
box "$typed" "$E2E_TMP/unfocused.png"
xdotool key Tab
e2e_wait_for 5 "the focus frame did not settle" e2e_screen_still
left=$(e2e_screenshot check_focused)
box "$left" "$E2E_TMP/focused.png"
frame=$(convert "$E2E_TMP/unfocused.png" "$E2E_TMP/focused.png" -compose minus_src -composite \
  -format '%[fx:int(mean*w*h+0.5)]' info:)
((frame > CR - CL)) || e2e_fail "the check box shows no focus frame ($frame pixels darkened)"
# The interval box shows its selection (the theme's selection colour, inside
# the field's frame) while it has the focus, and none once the focus has left it.
e2e_control slideshow_settings 201
selected() { e2e_count_colour "$1" $((X + CL + 3)) $((Y + CT + 3)) $((CR - CL - 6)) $((CB - CT - 6)) 53 132 228; }
(($(selected "$typed") > 0)) || e2e_fail "the interval box shows no selection with the focus"
[ "$(selected "$left")" = 0 ] || e2e_fail "the interval box shows its selection without the focus"
xdotool key --delay 100 space Return
e2e_exits_zero "OK in the settings dialog"
grep -qx '"interval"=dword:0000000c' "$XDG_CONFIG_HOME/varneta/registry.reg" ||
  e2e_fail "interval 12 was not stored: $(cat "$XDG_CONFIG_HOME/varneta/registry.reg")"
grep -qx '"cyklickyOpakovat"=dword:00000001' "$XDG_CONFIG_HOME/varneta/registry.reg" ||
  e2e_fail "Tab and Space did not tick the check box: $(cat "$XDG_CONFIG_HOME/varneta/registry.reg")"
e2e_no_gtk_warnings slideshow_settings
e2e_pass
