#!/usr/bin/env bash
# Installs the Debian packages that building and testing KINSCRIBE need,
# those that are missing only.
set -euo pipefail

# zlib1g-dev gives the CRC-32 of the database manifest; dpkg-dev computes the Debian package's
# dependencies; groff-base checks the manual page; strace counts the writes of a screen update;
# lintian checks the package; clang is CI's second compiler; python3 runs the check of the
# folders' includes; libicu-dev romanises names written in other scripts; libzip-dev reads GEDZIP
# archives, zip makes them in the tests; libturbojpeg0-dev, libgif-dev and libstb-dev decode photographs (with libpng-dev).
packages=(build-essential cmake pkg-config python3 libgtest-dev libbenchmark-dev libncurses-dev
          libchafa-dev libglib2.0-dev libpng-dev libicu-dev libturbojpeg0-dev libgif-dev libstb-dev libzip-dev zip zlib1g-dev tmux netpbm imagemagick dpkg-dev groff-base strace
          lintian clang)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
# Another apt-get at work (an unattended upgrade) holds the package lock: wait
# for it rather than fail.
lock_wait=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock_wait[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -qq "${missing[@]}"
