#!/usr/bin/env bash
# Configures and builds kelvarix (and portsy.dll) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > build-configure.log 2>&1 || {
  cat build-configure.log >&2; exit 1; }
rm -f build-configure.log
cmake --build build
