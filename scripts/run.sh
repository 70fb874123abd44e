#!/usr/bin/env bash
# Sets up, builds the program (not the tests) and starts kelvarix on the
# sample data. The program works in run/ (ignored by git), so its output/ and
# kelvarix.png stay out of the source tree. Arguments are passed on to
# kelvarix; one that names an existing file where you ran this script (a
# catalogue, a --config file) is passed as that file.
set -euo pipefail
caller="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target kelvarix >&2  # stdout is the program's alone

args=()
for arg in "$@"; do
  if [[ "$arg" != -* && "$arg" != /* && -f "$caller/$arg" ]]; then
    args+=("$caller/$arg")
  else
    args+=("$arg")
  fi
done

mkdir -p "$root/run"
if [ ! -e "$root/run/conf.dat" ]; then
  cp "$root/data/conf.dat" "$root/run/conf.dat"
  echo "run.sh: kelvarix works in $root/run; its site and night settings are" \
       "$root/run/conf.dat (a copy of data/conf.dat: edit it for your site)." >&2
fi
[ -e "$root/run/katalog.dat" ] || cp "$root/data/katalog.dat" "$root/run/katalog.dat"
cd "$root/run"
exec "$root/build/app/kelvarix" "${args[@]+"${args[@]}"}"
