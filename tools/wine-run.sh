#!/bin/sh
# Runs a Win32 program under Wine with the build tree's own prefix and a
# German locale (ANSI code page 1252, OEM code page 850).
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/win32/wineprefix}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
[ -f "$WINEPREFIX/system.reg" ] || "$here/tools/wine-prefix.sh"
exec wine "$@"
