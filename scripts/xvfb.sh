# Starts a private Xvfb for headless runs; sourced by the scripts and tests.
# Xvfb picks a free display number itself (-displayfd), so that several runs
# started at once never share or stop each other's server.
start_xvfb() {
  if [ -n "${ZEK_KEEP_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return; fi
  local numberFile number
  numberFile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numberFile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    number=$(head -n 1 "$numberFile" 2>/dev/null)
    if [ -n "$number" ]; then
      rm -f "$numberFile"
      export DISPLAY=":$number"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberFile"
  echo "xvfb: could not start a display" >&2
  return 1
}
stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  return 0
}
