#!/usr/bin/env bash
# Installs what building and testing kelvarix needs, from Debian's packages.
# Safe to run again: only packages that are not installed yet are fetched.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  liberfa-dev python3-astropy
  qt6-base-dev libqcustomplot-dev libgl-dev
  gcc-mingw-w64-i686 binutils-mingw-w64-i686
  python3 python3-unicorn python3-pefile
  # python3-unicorn imports these at run time without depending on them
  python3-distutils python3-pkg-resources
  xvfb xauth xdotool x11-utils
  clang libclang-rt-14-dev
  libtbb-dev
  libfmt-dev libcli11-dev nlohmann-json3-dev python3-icalendar
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
