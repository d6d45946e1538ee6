#!/bin/sh
# Starts a program of the Win32 tree under Wine, on the user's display.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
program=$1; shift
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY, or start one with  Xvfb :1 & export DISPLAY=:1  (then look at it with a VNC viewer or take screenshots)." >&2
  exit 2
fi
if [ ! -f "$program" ]; then
  echo "$program was not built." >&2
  exit 2
fi
exec "$here/tools/wine-run.sh" "$program" "$@"
