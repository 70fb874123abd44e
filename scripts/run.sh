#!/usr/bin/env bash
# Sets up, builds and starts kelvarix on the sample data. The program works
# in run/ (ignored by git), so its output/ and kelvarix.png stay out of the
# source tree. Arguments are passed on to kelvarix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
mkdir -p "$root/run"
for f in conf.dat katalog.dat; do
  [ -e "$root/run/$f" ] || cp "$root/data/$f" "$root/run/$f"
done
cd "$root/run"
exec "$root/build/app/kelvarix" "$@"
