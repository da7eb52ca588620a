#!/usr/bin/env bash
# End-to-end test of the demo program on a real X server: Xvfb, the window
# manager evilwm, real pointer moves, clicks and key presses through XTest
# (xdotool). Each case checks what the program shows from its state report.
#
#   demo_e2e.sh PROGRAM [OUTPUT-DIR]
#
# Adding a page: write a function case_<name> below (click tabs and controls by
# name, type, press keys, then e2e_wait/e2e_expect report lines) and add <name>
# to CASES. The helpers are in driver.sh; the report's lines are described in
# app/TestReport.cpp. The cases run in the order of CASES in one program run.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:?usage: demo_e2e.sh PROGRAM [OUTPUT-DIR]}"
E2E_OUT="${2:-$(mktemp -d "${TMPDIR:-/tmp}/demo_e2e.XXXXXX")}"
mkdir -p "$E2E_OUT"
[ -x "$program" ] || { echo "e2e: no program at $program" >&2; exit 1; }
for tool in xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "e2e: '$tool' is not installed (run scripts/setup)" >&2; exit 1; }
done

source "$here/xsession.sh"
source "$here/driver.sh"

if ! xsession_start 1024x768x24; then
  echo "e2e FAILED: no X server for the end-to-end test (see the messages above)" >&2
  exit 1
fi
trap 'e2e_stop_program; xsession_stop' EXIT
echo "e2e: X session on $DISPLAY, output in $E2E_OUT"

PG_ENHEDIT=0
PG_SCREWPANEL=1
PG_BUTTONPANEL=2
PG_LEDMETER=3
PG_OVAL=4
PG_GRADIENT=5
PG_CALENDAR=6
PG_WAVE=7
PG_COLORBUTTON=8
PG_LABEL=9
PG_INILIST=10
PG_VALUEEDIT=11

# ---- INI list page ---------------------------------------------------------------
case_ini_open_dialog() {
  printf '[Allgemein]\r\nFarbe=Rot\r\n' >"$E2E_OUT/Beispiel.ini"
  e2e_tab $PG_INILIST
  e2e_click BtnLoadFromFile
  e2e_wait dialog.title "IniFile.LoadFromFile"
  # The stored name and the three stored filter pairs, as they are; German texts.
  e2e_expect dialog.fileName "*.ini"
  e2e_expect dialog.filters "Inidateien (*.ini)|Textdateien (*.txt)|Alle Dateien (*.*)"
  e2e_expect dialog.filter "Inidateien (*.ini)"
  e2e_wait_match dialog.labels '(^|\|)Suchen in:(\||$)'
  e2e_wait_match dialog.buttons '(^|\|)&?Öffnen(\||$)'
  e2e_wait_match dialog.buttons '(^|\|)&?Abbrechen(\||$)'
  e2e_shot ini-dialog
  # Enter on the pattern filters the list and keeps the dialog open.
  e2e_key Return
  e2e_expect dialog.title "IniFile.LoadFromFile"
  e2e_expect LblIniFilename.text "LblIniFilename"
  # The name field has the focus: the typed path replaces the pattern.
  e2e_key ctrl+a
  e2e_type "$E2E_OUT/Beispiel.ini"
  e2e_key Return
  e2e_wait dialog.title ""
  e2e_wait LblIniFilename.text "$E2E_OUT/Beispiel.ini"
  e2e_wait ListBox.items "; Test-IniList||[Allgemein]|Farbe=Rot"
  e2e_expect LblSectionCount.text "1"
}

case_ini_write_key() {
  e2e_click EditSection
  e2e_expect focus EditSection
  e2e_key ctrl+a
  e2e_type "Neu"
  e2e_expect EditSection.text "Neu"
  e2e_expect LblDescrKeyCount.text "KeyCount(Neu): "
  # Tab moves through the edits in their order on the page.
  e2e_key Tab
  e2e_expect focus EditKey
  e2e_key ctrl+a BackSpace
  e2e_expect EditKey.text ""
  e2e_expect BtnWriteString.enabled 0
  e2e_expect BtnDeleteKey.enabled 0
  e2e_expect BtnEraseSection.enabled 1
  # Enter writes nothing while the button is disabled.
  e2e_key Return
  e2e_expect ListBox.items "; Test-IniList||[Allgemein]|Farbe=Rot"
  e2e_type "Wert"
  e2e_expect BtnWriteString.enabled 1
  e2e_key Tab
  e2e_expect focus Edit1
  e2e_key ctrl+a
  e2e_type "42"
  xdotool key Return
  # The indicators light for about a second.
  e2e_wait CBOnSectionChange.checked 1
  e2e_wait CBOnKeyChange.checked 1
  e2e_wait ListBox.items "; Test-IniList||[Allgemein]|Farbe=Rot||[Neu]|Wert=42"
  e2e_expect LblSectionCount.text "2"
  e2e_wait CBOnSectionChange.checked 0
}

case_ini_separator() {
  e2e_click EditSeparator
  e2e_expect focus EditSeparator
  e2e_expect SBSeparator.enabled 0
  e2e_key End BackSpace
  e2e_type ":"
  e2e_expect EditSeparator.text ":"
  e2e_expect SBSeparator.enabled 1
  e2e_key Return
  e2e_wait ListBox.items "; Test-IniList||[Allgemein]|Farbe:Rot||[Neu]|Wert:42"
  e2e_expect SBSeparator.enabled 0
  e2e_shot ini-page
}

# ---- Label page ------------------------------------------------------------------
case_label_spin_edit() {
  e2e_tab $PG_LABEL
  e2e_expect ZelLabel1.highlightOffset 1
  e2e_click SpinLblHighlightOffset 10 11
  e2e_expect focus SpinLblHighlightOffset
  e2e_key ctrl+a
  e2e_type "7"
  e2e_expect SpinLblHighlightOffset.value 7
  e2e_expect ZelLabel1.highlightOffset 7
  e2e_key Tab
  e2e_expect focus CBLblShowShadow
  e2e_click SpinLblShadowOffset 10 11
  e2e_key ctrl+a
  e2e_type "12"
  e2e_expect ZelLabel1.shadowOffset 12
  e2e_shot label-page
}

# ---- Calendar page ---------------------------------------------------------------
# Opens a combo box's list, checks its rows are the stored item height and clicks row N.
pick_from_dropdown() {
  local combo="$1" row="$2"
  e2e_click "$combo"
  e2e_wait_match popup.geom '^[0-9]'
  e2e_geom "popup.row.$row"
  [ "${E2E_GEOM[3]}" -eq 13 ] || e2e_fail "the rows of $combo's list are ${E2E_GEOM[3]} pixels high, expected 13"
  e2e_click "popup.row.$row"
  e2e_wait popup.geom ""
  e2e_wait "$combo.index" "$row"
}

case_calendar_dropdown_then_click() {
  e2e_tab $PG_CALENDAR
  # The list of the 16 states opens below the box with 8 rows of 13 pixels and
  # its frame; Hessen (index 6) is among the rows shown around the selection.
  e2e_click ComboBundesland
  e2e_geom popup.geom
  local combo_bottom
  combo_bottom=$(($(e2e_get ComboBundesland.geom | cut -d, -f2) + $(e2e_get ComboBundesland.geom | cut -d, -f4)))
  # (Qt lays the list's top edge on the box's last pixel row.)
  [ "${E2E_GEOM[1]}" -ge $((combo_bottom - 1)) ] && [ "${E2E_GEOM[1]}" -le "$combo_bottom" ] || e2e_fail "the list of ComboBundesland starts at y=${E2E_GEOM[1]}, not below the box at y=$combo_bottom"
  [ "${E2E_GEOM[3]}" -eq $((8 * 13 + 2)) ] || e2e_fail "the list of ComboBundesland is ${E2E_GEOM[3]} pixels high, expected 8 rows of 13 and a frame of 1"
  e2e_key Escape
  e2e_wait popup.geom ""
  pick_from_dropdown ComboBundesland 6
  e2e_expect Kalender.bundesland 6
  # The first click after the choice counts: the month goes up by one.
  sleep 1
  local date y m
  date="$(e2e_get Kalender.date)"
  y=$((10#${date:0:4})); m=$((10#${date:5:2}))
  if [ "$m" -eq 12 ]; then y=$((y + 1)); m=1; else m=$((m + 1)); fi
  e2e_click SpinMonat 10 8
  e2e_wait_match Kalender.date "^$(printf '%04d-%02d' "$y" "$m")-"
  # Draw style "cdsMonoGrid", then the first click on a notebook tab changes the page.
  pick_from_dropdown ComboDrawStyle 1
  e2e_expect Kalender.drawStyle 1
  e2e_shot calendar-page
  sleep 1
  e2e_click "TN.tab.$PG_LABEL"
  e2e_wait TN.page $PG_LABEL
}

# ---- Rack pages -------------------------------------------------------------------
case_rack_display_value() {
  e2e_tab $PG_SCREWPANEL
  e2e_click EditValue
  e2e_expect focus EditValue
  e2e_key ctrl+a
  e2e_type "12,5"
  e2e_wait LEDDisplay1.value "12,5"
  e2e_expect LEDDisplay2.value "12,5"
  # No number: both displays keep the last one.
  e2e_type "x"
  e2e_expect EditValue.text "12,5x"
  e2e_expect LEDDisplay1.value "12,5"
  e2e_expect LEDDisplay2.value "12,5"
  e2e_shot rack-display-page
}

case_rack_test_button() {
  e2e_tab $PG_BUTTONPANEL
  e2e_expect LabelClick.shown 0
  e2e_click TestButton
  e2e_wait LabelClick.shown 1
  e2e_expect TestButton.stateOn 1
  e2e_shot rack-button-page
  e2e_click TestButton
  e2e_wait LabelClick.shown 0
  e2e_expect TestButton.stateOn 0
}

case_rack_meter_scroll() {
  e2e_tab $PG_LEDMETER
  e2e_expect LEDMeter1.position 0
  # The scroll bar's right arrow, twice.
  e2e_geom TBPosition
  e2e_click TBPosition $((E2E_GEOM[2] - 6)) $((E2E_GEOM[3] / 2))
  e2e_click TBPosition $((E2E_GEOM[2] - 6)) $((E2E_GEOM[3] / 2))
  e2e_wait LEDMeter1.position 2
  e2e_expect LEDMeter2.position 2
  e2e_expect LabelPosition.text "2"
  e2e_click RGDirection.button.1
  e2e_expect RGDirection.index 1
  e2e_expect focus RGDirection
  e2e_shot rack-meter-page
}

# ---- Numeric edit page -----------------------------------------------------------
case_enhedit_typing() {
  e2e_tab $PG_ENHEDIT
  e2e_expect EnhEdit.text "0"
  # The drop-down shows ffNumber, the edit keeps its stored ffGeneral.
  e2e_expect ComboEnhFormat.index 4
  e2e_expect EnhEdit.format 0
  # A click places the caret; the keyboard's entry selects everything.
  e2e_click EnhEdit
  e2e_expect focus EnhEdit
  e2e_expect EnhEdit.selLength 0
  e2e_key ctrl+a
  e2e_type "1.234,5"
  e2e_expect EnhEdit.text "1.234,5"
  e2e_expect EditEnhValue.text "1234,5"
  e2e_expect EditEnhValueInt.text "1234"
  e2e_key Tab
  e2e_expect focus CBEnhAcceptChars
  e2e_key shift+Tab
  e2e_expect focus EnhEdit
  e2e_expect EnhEdit.selLength 7
  # Enter inserts nothing.
  e2e_key End Return
  e2e_expect EnhEdit.text "1.234,5"
  # The filter: only the last decimal separator and two digits after it stay.
  e2e_click CBEnhAcceptChars
  e2e_expect EnhEdit.acceptChars 0
  e2e_click EnhEdit
  e2e_key ctrl+a
  e2e_type "1a2,3,456"
  e2e_expect EnhEdit.text "123,45"
  e2e_expect EditEnhValue.text "123,45"
  e2e_expect EditEnhValueInt.text "123"
}

case_enhedit_format_and_values() {
  # The currency text the edit writes is kept by the filter and read as its amount.
  pick_from_dropdown ComboEnhFormat 0
  e2e_expect EnhEdit.format 4
  e2e_expect EnhEdit.text "123,45 €"
  e2e_expect EnhEdit.value "123,45"
  e2e_click RGEnhAlignment.button.2
  e2e_expect RGEnhAlignment.index 2
  # A click on a radio button gives it the focus, as Tab does.
  e2e_expect focus RGEnhAlignment
  e2e_expect EnhEdit.alignment 1
  e2e_click SpinEnhDigits 10 11
  e2e_key ctrl+a
  e2e_type "3"
  e2e_expect EnhEdit.text "123,450 €"
  # The ValueInt edit: 7, 70, 700 and 7000 are taken, 70000 does not fit 16 bits.
  e2e_click EditEnhValueInt
  e2e_key ctrl+a
  e2e_type "70000"
  e2e_expect EnhEdit.valueInt 7000
  e2e_expect EnhEdit.text "7.000,000 €"
  e2e_expect EditEnhValue.text "7000"
  e2e_click EditEnhValue
  e2e_key ctrl+a
  e2e_type "12,5"
  e2e_expect EnhEdit.value "12,5"
  e2e_expect EditEnhValueInt.text "12"
  e2e_shot enhedit-page
}

case_enhedit_paste() {
  # Ctrl+V and Shift+Insert paste the clipboard through the filter.
  e2e_click EditEnhValue
  e2e_key ctrl+a ctrl+c
  e2e_click EnhEdit
  e2e_key ctrl+a BackSpace
  e2e_expect EnhEdit.text ""
  e2e_key ctrl+v
  e2e_expect EnhEdit.text "12,5"
  e2e_key End shift+Insert
  e2e_expect EnhEdit.text "12512,5"
  e2e_expect EnhEdit.valueInt 12512
  # The middle button pastes the primary selection (the text selected by dragging
  # over it). The key releases above wrote the edit's value into the Value edit.
  e2e_expect EditEnhValue.text "12512,5"
  e2e_geom EditEnhValue
  local y=$((E2E_GEOM[1] + E2E_GEOM[3] / 2))
  xdotool mousemove --sync $((E2E_GEOM[0] + 3)) "$y" mousedown 1
  sleep 0.1
  xdotool mousemove --sync $((E2E_GEOM[0] + E2E_GEOM[2] - 4)) "$y"
  sleep 0.1
  xdotool mouseup 1
  e2e_expect EditEnhValue.selLength 7
  e2e_click EnhEdit
  e2e_key ctrl+a BackSpace
  e2e_expect EnhEdit.text ""
  xdotool click 2
  e2e_expect EnhEdit.text "12512,5"
  e2e_expect EnhEdit.value "12512,5"
}

# ---- Wave player and check box page ------------------------------------------------
case_wave_checkbox() {
  e2e_tab $PG_WAVE
  e2e_expect ZelCheckBox.state 0
  # The box itself: checked on the press, unchecked by the next click's release.
  e2e_click ZelCheckBox 6 33
  e2e_wait ZelCheckBox.state 1
  e2e_click ZelCheckBox 6 33
  e2e_wait ZelCheckBox.state 0
  e2e_click CBAllowGrayed
  e2e_wait CBAllowGrayed.checked 1
  e2e_click ZelCheckBox 6 33
  e2e_click ZelCheckBox 6 33
  e2e_wait ZelCheckBox.state 2
  e2e_click ZelCheckBox 6 33
  e2e_wait ZelCheckBox.state 0
  # The accelerator of "&Beispiel".
  e2e_key alt+b
  e2e_wait ZelCheckBox.state 1
  e2e_click CBTransparent
  e2e_wait ZelCheckBox.transparent 1
  e2e_expect Shape.shown 1
  e2e_click CBWordWrap
  e2e_wait_match ZelCheckBox.geom '^[0-9-]+,[0-9-]+,120,70$'
  e2e_shot wave-page-checkbox
}

case_wave_player() {
  e2e_tab $PG_WAVE
  # A waiting play of Maus.wav: the modes come back when it has ended.
  e2e_click SBWaveStart
  e2e_wait SBWaveStart.down 0
  e2e_wait CBWaveAsync.enabled 1
  e2e_expect CBWaveLoop.enabled 1
  e2e_expect SBWaveStop.enabled 1
  # The sound system's libraries may say once, at the first play, that there is
  # no device; later plays add nothing to the log.
  local logged
  logged=$(wc -l <"$E2E_OUT/program.log")
  e2e_click SBWaveStart
  e2e_wait SBWaveStart.down 0
  e2e_wait CBWaveAsync.enabled 1
  # Background loop: Async and Loop stay disabled until Stop.
  e2e_click CBWaveAsync
  e2e_wait ZelWavePlayer.async 1
  e2e_click CBWaveLoop
  e2e_wait ZelWavePlayer.loop 1
  e2e_click SBWaveStart
  e2e_wait CBWaveAsync.enabled 0
  e2e_expect CBWaveLoop.enabled 0
  e2e_expect SBWaveStop.enabled 1
  e2e_expect SBWaveStart.down 0
  e2e_shot wave-page-looping
  e2e_click SBWaveStop
  e2e_wait CBWaveAsync.enabled 1
  e2e_expect CBWaveLoop.enabled 1
  # Async off: Loop goes off with it and Stop leaves its box disabled.
  e2e_click CBWaveAsync
  e2e_wait ZelWavePlayer.async 0
  e2e_expect ZelWavePlayer.loop 0
  e2e_expect CBWaveLoop.enabled 0
  e2e_click SBWaveStop
  e2e_expect CBWaveLoop.enabled 0
  # No sound device here: the plays neither stall nor fill the log.
  e2e_click ZelCheckBox 6 33
  e2e_click SBWaveStart
  e2e_wait SBWaveStart.down 0
  local now
  now=$(wc -l <"$E2E_OUT/program.log")
  [ "$now" -eq "$logged" ] || e2e_fail "the program wrote $((now - logged)) lines while playing"
}

# ---- Oval button, gradient and colour button pages ------------------------------
case_oval_buttons() {
  e2e_tab $PG_OVAL
  # A switch latches on a click inside its ellipse and lets go on the next.
  e2e_click OvalButton1
  e2e_wait OvalButton1.down 1
  # A click in the corner of its rectangle, outside the ellipse, changes nothing.
  e2e_click OvalButton1 3 3
  e2e_expect OvalButton1.down 1
  e2e_click OvalButton1
  e2e_wait OvalButton1.down 0
  # The transparent flat switch over the background picture latches the same way.
  e2e_click OvalButton7
  e2e_wait OvalButton7.down 1
  e2e_shot oval-page
  e2e_click OvalButton7
  e2e_wait OvalButton7.down 0
  # A momentary button is up again after the click.
  e2e_click OvalButton2
  e2e_expect OvalButton2.down 0
}

case_gradient_page() {
  e2e_tab $PG_GRADIENT
  e2e_expect ZelGradient1.shown 1
  e2e_shot gradient-page
}

case_color_buttons() {
  e2e_tab $PG_COLORBUTTON
  # The upper two buttons form a group: the second click raises the first.
  e2e_click ZelColorButton1
  e2e_wait ZelColorButton1.down 1
  e2e_click ZelColorButton2
  e2e_wait ZelColorButton2.down 1
  e2e_expect ZelColorButton1.down 0
  # Without AllowAllUp the down member stays down; with it, it lets go.
  e2e_click ZelColorButton2
  e2e_expect ZelColorButton2.down 1
  e2e_click CBAllowAllUp2 6 8
  e2e_wait ZelColorButton2.allowAllUp 1
  e2e_click ZelColorButton2
  e2e_wait ZelColorButton2.down 0
  # A typed contrast and bevel width reach both upper buttons.
  e2e_click SpinContrastHighlight 10 11
  e2e_key ctrl+a
  e2e_type "2"
  e2e_wait ZelColorButton1.contrastHighlight 2
  e2e_expect ZelColorButton2.contrastHighlight 2
  e2e_click SpinBevelWidth 10 11
  e2e_key ctrl+a
  e2e_type "6"
  e2e_wait ZelColorButton2.bevelWidth 6
  e2e_expect ZelColorButton1.bevelWidth 6
  # A momentary button with auto-repeat is up after a click.
  e2e_click ZelColorButton3
  e2e_expect ZelColorButton3.down 0
  e2e_shot colorbutton-page
}

# ---- Value editor page --------------------------------------------------------------
# The pointer's screen position as "x y".
pointer_at() { xdotool getmouselocation --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }

# Presses the left button on the dial of editor $1 and waits for its slider.
press_on_dial() {
  e2e_geom "$1.dial"
  local cx=$((E2E_GEOM[0] + E2E_GEOM[2] / 2)) cy=$((E2E_GEOM[1] + E2E_GEOM[3] / 2))
  xdotool mousemove --sync "$cx" "$cy"
  sleep 0.1
  xdotool mousedown 1
  e2e_wait "$1.slider" 1
}

case_valueedit_slide() {
  e2e_tab $PG_VALUEEDIT
  e2e_shot valueedit-page
  local ed=ZelValueEdit2
  press_on_dial $ed
  e2e_expect $ed.confined 1
  e2e_geom $ed.slider.geom
  local sx=${E2E_GEOM[0]} sy=${E2E_GEOM[1]} sw=${E2E_GEOM[2]} sh=${E2E_GEOM[3]}
  # The slider's border (2) and bevel (1) are outside the confinement.
  e2e_expect pointer.clip "$((sx + 3)),$((sy + 3)),$((sx + sw - 3)),$((sy + sh - 3))"
  # The real pointer, sent far to the right and up, stays inside the slider.
  xdotool mousemove "$((sx + sw + 150))" "$((sy - 100))"
  sleep 0.5
  xdotool mousemove_relative -- 1 0
  e2e_settle
  read -r px py <<<"$(pointer_at)"
  { [ "$px" -ge "$((sx + 3))" ] && [ "$px" -lt "$((sx + sw - 3))" ] &&
    [ "$py" -ge "$((sy + 3))" ] && [ "$py" -lt "$((sy + sh - 3))" ]; } ||
    e2e_fail "the pointer left the slider while sliding: $px,$py outside $sx,$sy,$sw,$sh"
  # Dragged to the middle of the slider: the value follows the knob.
  xdotool mousemove "$((sx + sw / 2))" "$((sy + sh / 2))"
  e2e_settle
  e2e_wait_match $ed.value '^-?[1-9][0-9]*$'
  e2e_expect $ed.value "$(e2e_get $ed.slider.value)"
  e2e_shot valueedit-sliding
  xdotool mouseup 1
  e2e_wait $ed.slider 0
  e2e_expect $ed.confined 0
  e2e_expect pointer.clip none
  # Free again: the pointer goes where it is sent.
  xdotool mousemove --sync 20 20
  sleep 0.2
  read -r px py <<<"$(pointer_at)"
  [ "$px $py" = "20 20" ] || e2e_fail "the pointer is still confined after the slide: $px,$py"

  # Losing the activation mid-slide closes the slider and frees the pointer.
  press_on_dial $ed
  e2e_expect $ed.confined 1
  xmessage -geometry +600+500 "Fremdes Fenster" &
  local other=$!
  local wid=""
  for _ in $(seq 1 40); do
    wid=$(xdotool search --name "^xmessage$" 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { kill "$other" 2>/dev/null; e2e_fail "no second window to take the activation"; }
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  e2e_wait $ed.slider 0
  e2e_expect $ed.confined 0
  e2e_expect pointer.clip none
  xdotool mouseup 1
  kill "$other" 2>/dev/null
  wait "$other" 2>/dev/null
  xdotool mousemove --sync 30 30
  sleep 0.2
  read -r px py <<<"$(pointer_at)"
  [ "$px $py" = "30 30" ] || e2e_fail "the pointer is still confined after the deactivation: $px,$py"
  # The main window comes back for the cases after this one.
  e2e_click TN.tab.$PG_VALUEEDIT
}

CASES=(
  ini_open_dialog
  ini_write_key
  ini_separator
  label_spin_edit
  calendar_dropdown_then_click
  enhedit_typing
  enhedit_format_and_values
  enhedit_paste
  rack_display_value
  rack_test_button
  rack_meter_scroll
  oval_buttons
  gradient_page
  color_buttons
  wave_checkbox
  wave_player
  valueedit_slide
)

e2e_start "$program"
for E2E_CASE in "${CASES[@]}"; do
  "case_$E2E_CASE"
  echo "e2e: case $E2E_CASE passed"
done
E2E_CASE=close
e2e_close
echo "e2e: all ${#CASES[@]} cases passed, the program ended with exit code 0"
