# Sourced: starts a private X server when there is no display, so Wine can
# draw the windows the picture tests and the run command photograph.
# PROBE_XVFB_SCREEN sets its size (the tests need room for the 1920x1080
# desktop of the 150 % prefix).
# Sets DISPLAY and PROBE_XVFB_PID (empty when a display was already there).
PROBE_XVFB_PID=
if [ -z "${DISPLAY:-}" ]; then
  probe_xvfb_fd=$(mktemp)
  Xvfb -displayfd 1 -screen 0 "${PROBE_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >"$probe_xvfb_fd" 2>/dev/null </dev/null &
  PROBE_XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$probe_xvfb_fd" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$probe_xvfb_fd")"
  rm -f "$probe_xvfb_fd"
fi
