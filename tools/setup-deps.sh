#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
set -eu

packages="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  xvfb xauth x11vnc iproute2 cups cups-bsd printer-driver-cups-pdf poppler-utils imagemagick unrtf
  clang libclang-rt-14-dev googletest libbenchmark-dev libsqlite3-dev cmake ninja-build
  libgif-dev libtiff-dev
  libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-base-drivers python3-dbfread python3-dbf
  locales g++ make mscompress"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
    || missing="$missing $p"
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ -n "$missing" ]; then
  echo "installing:$missing"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi

# Wine takes its code pages from the locale: de_DE gives ANSI 1252 and OEM 850.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "generating locale de_DE.UTF-8"
  as_root sh -c 'sed -i "s/^# *de_DE.UTF-8/de_DE.UTF-8/" /etc/locale.gen && grep -q "^de_DE.UTF-8" /etc/locale.gen || echo "de_DE.UTF-8 UTF-8" >> /etc/locale.gen; locale-gen'
fi
