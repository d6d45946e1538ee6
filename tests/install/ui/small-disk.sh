#!/bin/sh
# Runs a test program with a disk of 256 KB mounted for it (a tmpfs; only
# root may mount one, others skip with 77). The test finds the disk's
# directory in KX_SMALL_DISK.
set -u
disk=$(mktemp -d /tmp/kx_small_disk.XXXXXX)
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  rmdir "$disk"
  echo "no small disk: mounting a tmpfs needs root"
  exit 77
fi
trap 'umount "$disk"; rmdir "$disk"' EXIT INT TERM
export KX_SMALL_DISK="$disk"
"$@"
