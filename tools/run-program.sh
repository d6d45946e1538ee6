#!/bin/sh
# Starts a program of the Win32 tree under Wine. With an X display it runs
# there. Without one it starts its own Xvfb with a VNC server on 127.0.0.1,
# saves a screenshot under build/shots a few seconds after the start, says
# how to look, and stops what it started when the program ends or on Ctrl-C.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
program=$1; shift
if [ ! -f "$program" ]; then
  echo "$program was not built." >&2
  exit 2
fi
if [ -n "${DISPLAY:-}" ]; then
  exec "$here/tools/wine-run.sh" "$program" "$@"
fi

: "${WINEPREFIX:=$here/build/win32/wineprefix}"
export WINEPREFIX
logs="$here/build/logs"
shots="$here/build/shots"
mkdir -p "$logs" "$shots"
started=""
stop_started() {
  trap - EXIT INT TERM
  # The program and Wine's own processes go before their display does.
  wineserver -k >/dev/null 2>&1 || true
  timeout 10 wineserver -w >/dev/null 2>&1 || true
  for pid in $started; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_started EXIT
trap 'exit 130' INT TERM

n=1
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$logs/run-xvfb.log" 2>&1 &
started="$started $!"
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$n" ] && break
  sleep 0.1
done

port=5900
while ss -ltn 2>/dev/null | grep -q "127.0.0.1:$port "; do port=$((port + 1)); done
x11vnc -display "$DISPLAY" -localhost -rfbport "$port" -forever -shared -nopw \
  >"$logs/run-vnc.log" 2>&1 &
started="$started $!"

"$here/tools/wine-run.sh" "$program" "$@" >"$logs/run-wine.log" 2>&1 &
app=$!

shot="$shots/make-run.png"
sleep "${RUN_SHOT_SECONDS:-6}"
if kill -0 "$app" 2>/dev/null && import -display "$DISPLAY" -window root "$shot" 2>>"$logs/run-xvfb.log"; then
  echo "Screenshot: $shot"
fi
echo "The program runs on its own display $DISPLAY; look at it with a VNC viewer at 127.0.0.1:$port"
echo "(from another machine: ssh -L $port:127.0.0.1:$port, then 127.0.0.1:$port). Ctrl-C stops it."
status=0
wait "$app" || status=$?
exit "$status"
