#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest: once in the normal
# build, once with AddressSanitizer and UndefinedBehaviorSanitizer, then a
# short run of each fuzzer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/setup.sh"

bash "$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIX_SANITIZE=ON > /dev/null
cmake --build "$root/build-asan"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
# A minute of random whole-program runs; failing cases are kept for replay.
/usr/bin/python3 "$root/tests/app/random_driver.py" --binary "$root/build-asan/app/kelvarix" \
    --cases 100000 --seconds 60 --findings "$root/build-asan/random-driver-findings"

bash "$root/scripts/fuzz.sh" 20
