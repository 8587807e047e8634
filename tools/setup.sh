#!/usr/bin/env bash
# Installs the Debian packages that building and testing KINSCRIBE need,
# those that are missing only.
set -euo pipefail

packages=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev libncurses-dev
          libchafa-dev libglib2.0-dev libpng-dev tmux netpbm imagemagick)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
