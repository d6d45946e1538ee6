#!/bin/sh
# Makes the Wine prefix of the Win32 build tree once.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/win32/wineprefix}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
[ -f "$WINEPREFIX/system.reg" ] && exit 0
mkdir -p "$here/build/logs" "$(dirname "$WINEPREFIX")"
echo "making the Wine prefix $WINEPREFIX"
wineboot -i >"$here/build/logs/wineboot.log" 2>&1
# Wine draws the window frames itself: there is no window manager under Xvfb.
for value in Managed Decorated; do
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >>"$here/build/logs/wineboot.log" 2>&1
done
wineserver -w
