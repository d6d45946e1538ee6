#!/bin/sh
# Runs a test program with the Wine drive K: on a fresh directory of its
# own: the installation drive that the authoring test writes disks into.
# The test finds the drive's name in KX_AUTHOR_DRIVE.
set -u
here=$(cd "$(dirname "$0")/../../.." && pwd)
: "${WINEPREFIX:=$here/build/win32/wineprefix}"
export WINEPREFIX
[ -d "$WINEPREFIX/dosdevices" ] || "$here/tools/wine-prefix.sh"
disk=$(mktemp -d /tmp/kx_author_drive.XXXXXX)
ln -sfn "$disk" "$WINEPREFIX/dosdevices/k:"
trap 'rm -f "$WINEPREFIX/dosdevices/k:"; rm -rf "$disk"' EXIT INT TERM
export KX_AUTHOR_DRIVE=K:
"$@"
