# shellcheck shell=bash
# Helpers that drive the demo in a real X session with real input (xdotool sends
# it through the XTest extension) and read the program's state report (the file
# named by QW_E2E_REPORT, see app/TestReport.h). Source after xsession.sh.
#
# Controls are found by name: the report gives each visible control's place on
# the screen as <Name>.geom=x,y,w,h.

E2E_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
E2E_TIMEOUT="${E2E_TIMEOUT:-15}"   # seconds a wait may take
E2E_CASE="${E2E_CASE:-}"

e2e_fail() {
  echo "e2e FAILED${E2E_CASE:+ in case $E2E_CASE}: $*" >&2
  if [ -n "${E2E_OUT:-}" ] && [ -n "${DISPLAY:-}" ]; then
    import -window root "$E2E_OUT/failed-${E2E_CASE:-run}.png" 2>/dev/null &&
      echo "e2e: screen at the failure: $E2E_OUT/failed-${E2E_CASE:-run}.png" >&2
    [ -f "$E2E_REPORT" ] && cp "$E2E_REPORT" "$E2E_OUT/failed-${E2E_CASE:-run}.report"
  fi
  exit 1
}

# The value of one report line ("" when missing).
e2e_get() {
  [ -f "$E2E_REPORT" ] || return 0
  awk -v k="$1=" 'index($0, k) == 1 { printf "%s", substr($0, length(k) + 1); exit }' "$E2E_REPORT"
}

# e2e_wait KEY VALUE: waits until the report says KEY=VALUE.
e2e_wait() {
  local key="$1" want="$2" end=$((SECONDS + E2E_TIMEOUT)) now
  while :; do
    now="$(e2e_get "$key")"
    [ "$now" = "$want" ] && return 0
    if [ -n "${E2E_PID:-}" ] && ! kill -0 "$E2E_PID" 2>/dev/null; then
      e2e_fail "the program ended while waiting for $key=$want"
    fi
    [ $SECONDS -ge $end ] && e2e_fail "$key is '$now', expected '$want'"
    sleep 0.05
  done
}

# e2e_wait_match KEY EXTENDED-REGEX
e2e_wait_match() {
  local key="$1" re="$2" end=$((SECONDS + E2E_TIMEOUT)) now
  while :; do
    now="$(e2e_get "$key")"
    [[ "$now" =~ $re ]] && return 0
    [ $SECONDS -ge $end ] && e2e_fail "$key is '$now', expected to match /$re/"
    sleep 0.05
  done
}

# e2e_expect KEY VALUE: the report says so now (after the program had time to settle).
e2e_expect() {
  e2e_settle
  local now
  now="$(e2e_get "$1")"
  [ "$now" = "$2" ] || e2e_fail "$1 is '$now', expected '$2'"
}

# Lets the program handle what was sent and rewrite its report.
e2e_settle() { sleep "${E2E_SETTLE:-0.4}"; }

# e2e_geom NAME -> "x y w h" of a shown control, read into E2E_GEOM (an array).
# NAME may also be a full report key of a rectangle (TN.tab.3, popup.row.2).
e2e_geom() {
  local key="$1"
  [[ "$key" == *.* ]] || key="$key.geom"
  e2e_wait_match "$key" '^-?[0-9]+,-?[0-9]+,[0-9]+,[0-9]+$'
  IFS=, read -r -a E2E_GEOM <<<"$(e2e_get "$key")"
}

# e2e_click NAME [DX DY]: moves the pointer onto the control (its centre, or DX,DY
# from its top left corner) and clicks the left button.
e2e_click() {
  local px py
  e2e_geom "$1"
  local x=${E2E_GEOM[0]} y=${E2E_GEOM[1]} w=${E2E_GEOM[2]} h=${E2E_GEOM[3]}
  if [ $# -ge 3 ]; then px=$((x + $2)); py=$((y + $3)); else px=$((x + w / 2)); py=$((y + h / 2)); fi
  xdotool mousemove --sync "$px" "$py" || e2e_fail "cannot move the pointer to $px,$py"
  sleep 0.1
  xdotool click 1
  e2e_settle
}

# e2e_type TEXT: types the text key by key.
e2e_type() { xdotool type --delay 40 -- "$1"; e2e_settle; }

# e2e_key KEY...: presses keys by their X names (Return, Tab, ctrl+a, BackSpace).
e2e_key() { xdotool key --delay 40 "$@"; e2e_settle; }

# e2e_tab N: clicks the notebook tab of page N and waits for the page.
e2e_tab() {
  e2e_click "TN.tab.$1"
  e2e_wait TN.page "$1"
}

# e2e_shot NAME: saves the screen to $E2E_OUT/NAME.png.
e2e_shot() { import -window root "$E2E_OUT/$1.png"; }

# Starts the program with the report on and waits for its window.
e2e_start() {
  local program="$1"
  E2E_REPORT="$E2E_OUT/report.txt"
  rm -f "$E2E_REPORT"
  # Under the leak checker of the sanitizer build, what system libraries keep
  # until exit is not reported (lsan.supp).
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_HERE/lsan.supp" \
    QW_E2E_REPORT="$E2E_REPORT" QT_QPA_PLATFORM=xcb "$program" >"$E2E_OUT/program.log" 2>&1 &
  E2E_PID=$!
  e2e_wait MainForm.shown 1
  e2e_wait activeWindow "Quellwerk Komponenten - Demo"
}

# Closes the window through the window manager (evilwm: Ctrl+Alt+Escape closes
# the window under the pointer the co-operative way) and checks the exit code.
e2e_close() {
  e2e_click MainForm 5 5
  xdotool key ctrl+alt+Escape
  local end=$((SECONDS + E2E_TIMEOUT * 4)) rc
  while kill -0 "$E2E_PID" 2>/dev/null; do
    [ $SECONDS -ge $end ] && e2e_fail "the program did not end after its window was closed"
    sleep 0.1
  done
  wait "$E2E_PID"; rc=$?
  E2E_PID=""
  if [ "$rc" -ne 0 ]; then
    sed 's/^/  program: /' "$E2E_OUT/program.log" | tail -40 >&2
    e2e_fail "the program ended with exit code $rc"
  fi
}

# Ends the program if it still runs (after a failure).
e2e_stop_program() {
  if [ -n "${E2E_PID:-}" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    kill "$E2E_PID" 2>/dev/null
    wait "$E2E_PID" 2>/dev/null
  fi
  E2E_PID=""
}
