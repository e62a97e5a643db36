#!/usr/bin/env bash
# Builds the game and runs it on the embedded default content. Extra arguments go to propwash.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DPROPWASH_TESTS=OFF -DPROPWASH_BENCH=OFF >/dev/null
cmake --build build --target propwash
exec build/propwash "$@"
