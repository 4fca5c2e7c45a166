#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
# Quick when everything is present already: apt-get runs only for what is missing.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config git
  # UI, images, XML, printing
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-charts-dev libqt6svg6
  # archive database
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  # JPEG, TIFF, PNG
  libjpeg-dev libturbojpeg0-dev libtiff-dev libpng-dev zlib1g-dev
  # metadata, RAW, movies
  libexiv2-dev libraw-dev ffmpeg dcraw
  # network, zip, devices, disc, secrets, spreadsheets
  libcurl4-openssl-dev libzip-dev libgphoto2-dev libsane-dev xorriso
  qtkeychain-qt6-dev libxlsxwriter-dev
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth openbox xdotool wmctrl x11-utils
  imagemagick libimage-exiftool-perl exiv2 libjpeg-turbo-progs
  python3-pyftpdlib python3-aiosmtpd chromium libxml2-utils
  # the import benchmark compares against vipsthumbnail, the backup benchmark against rsync
  libvips-tools rsync
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # The server package must not start a system service during installation;
  # tests start their own server.
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d
    chmod +x /usr/sbin/policy-rc.d
    trap 'rm -f /usr/sbin/policy-rc.d' EXIT
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-deps: all packages present"
fi
