#!/usr/bin/env bash
# Builds the benchmarks in Release (build-rel/, or the folder given) and runs every one in bench/,
# then prints each ratio and each counted figure with its goal.
#
# Convention for benchmark counters (any program in bench/ takes part by naming them so):
#   <what>_ratio   a ratio against a baseline measured in the same run (printed always)
#   <name>_goal    the most that counter <name> may be (a ratio or a count); printed beside it,
#                  with "met" or "NOT met"
# Usage: scripts/bench.sh [build-dir] [extra benchmark flags...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-rel}
shift || true
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-/work} CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DPROPWASH_TESTS=OFF -DPROPWASH_BENCH=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$dir" -j "${BENCH_JOBS:-3}"

# Sound and video drivers that need no device (the offscreen desktop cases use them too).
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

out="$dir/bench-results"
mkdir -p "$out"
status=0
for src in "$root"/bench/*.cpp; do
  name=bench_$(basename "$src" .cpp)
  exe="$dir/$name"
  [ -x "$exe" ] || { echo "$name: not built" >&2; status=1; continue; }
  echo "== $name"
  "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" || status=1
done

echo
echo "== ratios and goals"
summarise() {
  python3 - "$@" <<'PY'
import json, sys
rows = []
for path in sys.argv[1:]:
    try:
        data = json.load(open(path))
    except (OSError, ValueError):
        continue  # the program failed (reported above) or a filter left it nothing to run
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        for key, value in b.items():
            if not isinstance(value, (int, float)) or key.endswith("_goal"):
                continue
            goal = b.get(key + "_goal")
            if not key.endswith("_ratio") and goal is None:
                continue
            verdict = "" if goal is None else ("met" if value <= goal else "NOT met")
            goal_text = "" if goal is None else f"goal <= {goal:g}"
            rows.append((b["name"], key, f"{value:.3g}", goal_text, verdict))
if not rows:
    print("no ratio or goal counters found")
w = [max((len(r[i]) for r in rows), default=0) for i in range(5)]
for r in rows:
    print("  ".join(c.ljust(w[i]) for i, c in enumerate(r)).rstrip())
PY
}
summarise "$out"/bench_*.json
exit $status
