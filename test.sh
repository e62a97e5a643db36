#!/usr/bin/env bash
# Builds everything and runs all tests. --sanitize builds with ASan and UBSan (CI does). Further
# arguments go to CMake (CI: -DPROPWASH_WERROR=ON -DPROPWASH_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then dir=build-asan; flags+=(-DPROPWASH_SANITIZE=ON -DPROPWASH_BENCH=OFF); shift; fi
flags+=("$@")
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
cd "$dir"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --output-on-failure -j "$(nproc)" --timeout 300
