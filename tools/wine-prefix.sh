#!/bin/sh
# Makes the Wine prefix of the Win32 build tree once, and gives it the fonts
# of Debian's fonts-wine package, which its Wine does not find by itself
# (without them "System" and "MS Sans Serif" are substituted and captions
# show their buttons as letters).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/win32/wineprefix}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$here/build/logs" "$(dirname "$WINEPREFIX")"
  echo "making the Wine prefix $WINEPREFIX"
  wineboot -i >"$here/build/logs/wineboot.log" 2>&1
  # Wine draws the window frames itself: there is no window manager under Xvfb.
  for value in Managed Decorated; do
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >>"$here/build/logs/wineboot.log" 2>&1
  done
  # A test program that crashes ends with its backtrace instead of waiting
  # on the crash dialog until the test times out.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >>"$here/build/logs/wineboot.log" 2>&1
  wineserver -w
fi
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ ! -f "$fonts/.fonts-wine" ]; then
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/* "$fonts/"
  touch "$fonts/.fonts-wine"
fi
