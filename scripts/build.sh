#!/usr/bin/env bash
# Configures and builds kelvarix (and portsy.dll) into build/. Arguments:
# "--target NAME" builds that target only; anything else goes to CMake's
# configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
configure=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ] && [ $# -ge 2 ]; then
    targets+=(--target "$2")
    shift 2
  else
    configure+=("$1")
    shift
  fi
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]+"${configure[@]}"}" > build-configure.log 2>&1 || {
  cat build-configure.log >&2; exit 1; }
rm -f build-configure.log
cmake --build build "${targets[@]+"${targets[@]}"}"
