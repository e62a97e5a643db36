#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/*_fuzz.cpp, clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each on its corpus.
#
#   scripts/fuzz.sh [--ci] [--seconds N] [--jobs J] [TARGET...]
#
#   TARGET      scene template material layers input_bindings input_script prefs url text
#               (all of them when none is named)
#   --seconds   how long each target runs (default 600; 6 with --ci)
#   --jobs      how many targets run at once (default 3)
#   --ci        the short run of CI
# The build uses every core (FUZZ_BUILD_JOBS=N sets fewer).
#
# Each corpus starts from the shipped content and fuzz/seeds/<target>/ and grows in
# build-fuzz/corpus/<target>/ from run to run. An input that crashes a target, trips a sanitizer,
# leaks or hangs is saved in build-fuzz/findings/ and the script exits 1. Replay one with
# `build-fuzz/fuzz_<target> FILE`; a mended finding goes into the tests as a regression case and
# into fuzz/seeds/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=""
jobs=3
ci=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) ci=1 ;;
    --seconds) seconds="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[ -n "$seconds" ] || { [ "$ci" = 1 ] && seconds=6 || seconds=600; }
[ ${#targets[@]} -gt 0 ] || targets=(scene template material layers input_bindings input_script prefs url text)

out="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "${launcher[@]}" -DPROPWASH_FUZZ=ON -DPROPWASH_SANITIZE=ON -DPROPWASH_TESTS=OFF -DPROPWASH_BENCH=OFF >/dev/null
cmake --build "$out" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target $(printf 'fuzz_%s ' "${targets[@]}")

# The seeds of one target: the shipped files it reads, and the hand-made ones.
seed() {
  local t=$1 dir="$out/seeds/$1"
  rm -rf "$dir"
  mkdir -p "$dir" "$out/corpus/$t"
  cp -r fuzz/seeds/"$t"/. "$dir"/ 2>/dev/null || true
  case "$t" in
    scene) cp content/Scenes/*.json "$dir"/ ;;
    template) find content/Resources -name '*.json' ! -name '*.material.json' -exec cp --backup=numbered {} "$dir"/ \; ;;
    material) find content/Resources -name '*.material.json' -exec cp --backup=numbered {} "$dir"/ \; ;;
    layers) cp content/tables/layers.json "$dir"/ ;;
    input_bindings) cp content/tables/input.json "$dir"/ ;;
  esac
}

mkdir -p "$out/findings" "$out/logs"
for t in "${targets[@]}"; do seed "$t"; done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
run_one() {
  local t=$1
  "$out/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "$out/corpus/$t" "$out/seeds/$t" >"$out/logs/$t.log" 2>&1
}
export -f run_one
export out seconds

failed=()
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FINDING; failed+=("$t"); fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -1)
  printf '%-16s %-8s %s executions  (log: build-fuzz/logs/%s.log)\n' "$t" "$status" "${runs:-?}" "$t"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}; the inputs are in build-fuzz/findings/:" >&2
  ls "$out/findings" >&2
  for t in "${failed[@]}"; do grep -m3 -E 'ERROR|SUMMARY|runtime error' "$out/logs/$t.log" >&2 || true; done
  # The inputs also go into the log, for a CI that keeps no files.
  for f in "$out"/findings/*; do [ -f "$f" ] && { echo "--- $(basename "$f") (base64)" >&2; base64 "$f" | head -c 20000 >&2; echo >&2; }; done
  exit 1
fi
