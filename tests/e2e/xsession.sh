# shellcheck shell=bash
# A private X session for tests that drive a real program: Xvfb on a free
# display (picked by the server itself through -displayfd, so several runs can
# share the machine), an authorisation cookie of its own, and the small window
# manager evilwm. Source this file, then:
#
#   xsession_start [WxHxD]   starts the session and exports DISPLAY and XAUTHORITY;
#                            returns non-zero with a message on stderr when the
#                            server or the window manager cannot start
#   xsession_stop            ends both (also run by the EXIT trap it installs)
#
# XSESSION_DIR holds the session's files (server and window manager logs).

xsession_fail() {
  echo "xsession: $*" >&2
  return 1
}

xsession_start() {
  # A display number can be taken by another session between the server's choice
  # and the first client (several test runs share a machine): try a fresh session
  # a few times before giving up, and show every failure.
  local attempt
  for attempt in 1 2 3; do
    xsession_start_once "$@" && return 0
    xsession_stop
    [ "$attempt" -lt 3 ] && echo "xsession: attempt $attempt failed, starting a new session" >&2
  done
  return 1
}

xsession_start_once() {
  local screen="${1:-1024x768x24}"
  local tool
  for tool in Xvfb evilwm xauth mcookie; do
    command -v "$tool" >/dev/null 2>&1 ||
      { xsession_fail "'$tool' is not installed (run scripts/setup)"; return 1; }
  done
  XSESSION_DIR="$(mktemp -d "${TMPDIR:-/tmp}/xsession.XXXXXX")"
  export XAUTHORITY="$XSESSION_DIR/Xauthority"
  : >"$XAUTHORITY"
  # One cookie for any display number: the number is known only once the server runs.
  printf 'ffff 0000  0000  0012 %s 0010 %s\n' \
    "$(printf 'MIT-MAGIC-COOKIE-1' | od -An -tx1 | tr -d ' \n')" "$(mcookie)" |
    xauth -q -f "$XAUTHORITY" nmerge - ||
    { xsession_fail "cannot write the authorisation file"; return 1; }

  : >"$XSESSION_DIR/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -fp built-ins -auth "$XAUTHORITY" \
    3>"$XSESSION_DIR/display" >"$XSESSION_DIR/xvfb.log" 2>&1 &
  XSESSION_XVFB_PID=$!
  trap xsession_stop EXIT

  local i num=""
  for ((i = 0; i < 200; i++)); do
    num="$(tr -dc '0-9' <"$XSESSION_DIR/display")"
    [ -n "$num" ] && break
    if ! kill -0 "$XSESSION_XVFB_PID" 2>/dev/null; then
      xsession_fail "Xvfb could not start; its log says:"
      sed 's/^/  /' "$XSESSION_DIR/xvfb.log" >&2
      return 1
    fi
    sleep 0.05
  done
  [ -n "$num" ] || { xsession_fail "Xvfb gave no display number within 10 s"; return 1; }
  export DISPLAY=":$num"

  evilwm -fn fixed >"$XSESSION_DIR/evilwm.log" 2>&1 &
  XSESSION_WM_PID=$!
  # The window manager is ready once it has taken the root window's redirect;
  # evilwm announces itself with _NET_SUPPORTING_WM_CHECK on the root window.
  for ((i = 0; i < 200; i++)); do
    if ! kill -0 "$XSESSION_WM_PID" 2>/dev/null; then
      xsession_fail "evilwm could not start on $DISPLAY; its log says:"
      sed 's/^/  /' "$XSESSION_DIR/evilwm.log" >&2
      return 1
    fi
    if command -v xprop >/dev/null 2>&1; then
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    else
      sleep 0.5
      return 0
    fi
    sleep 0.05
  done
  xsession_fail "evilwm did not take the display $DISPLAY within 10 s"
}

xsession_stop() {
  local pid
  for pid in "${XSESSION_WM_PID:-}" "${XSESSION_XVFB_PID:-}"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  XSESSION_WM_PID=""
  XSESSION_XVFB_PID=""
  if [ -n "${XSESSION_DIR:-}" ] && [ -z "${XSESSION_KEEP:-}" ]; then rm -rf "$XSESSION_DIR"; fi
}
