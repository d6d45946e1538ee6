#!/bin/sh
# Runs a command with what the GUI and printing tests need: an X display
# (Xvfb when there is none) and a default printer that writes PDF files
# (cupsd with a cups-pdf queue when there is none). Stops what it started.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
logs="$here/build/logs"
mkdir -p "$logs"
started=""
# A Wine server that runs already belongs to someone else's run.
wine_was_running=$(pgrep wineserver >/dev/null 2>&1 && echo yes || echo no)

stop_started() {
  for pid in $started; do kill "$pid" 2>/dev/null; done
  if [ "$wine_was_running" = no ]; then
    WINEPREFIX="$here/build/win32/wineprefix" wineserver -k >/dev/null 2>&1 || true
  fi
}
trap stop_started EXIT INT TERM

if [ -z "${DISPLAY:-}" ]; then
  # A display number no other X server holds.
  n=97
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  display=:$n
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  started="$started $!"
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

if ! lpstat -d 2>/dev/null | grep -q 'system default destination:'; then
  if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    cupsd -f >"$logs/cupsd.log" 2>&1 &
    started="$started $!"
    for _ in $(seq 50); do
      lpstat -r 2>/dev/null | grep -q 'is running' && break
      sleep 0.1
    done
  fi
  ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
  lpadmin -p PDF -v cups-pdf:/ -E ${ppd:+-P "$ppd"} >>"$logs/cupsd.log" 2>&1
  lpadmin -d PDF >>"$logs/cupsd.log" 2>&1
fi

"$@"
