#!/usr/bin/env bash
# The performance table: every figure as a ratio to BM_RawBulletCrowd (the soldier crowd on Bullet
# alone) measured in the same run, so that machines of different speeds compare. Each benchmark
# runs REPS times (default 5) and the medians are compared. Needs a build with the benchmarks
# (build/bench/bench_*).
#   scripts/bench.sh                 the whole table
#   CPU=5 scripts/bench.sh           pinned to core 5 (default: core 2)
#   FILTER=Scaling scripts/bench.sh  only the battle benchmarks matching the filter (no whole run)
#   OUT=dir scripts/bench.sh         keep the raw JSON results in dir
# The reference runs before and after the others; its median over both is used, and the two
# halves are printed so that a drifting machine shows.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="${BENCH_DIR:-$here/build/bench}"
cpu="${CPU:-2}"
reps="${REPS:-5}"
filter="${FILTER:-}"
out="${OUT:-}"
if [ -z "$out" ]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"

run() {   # run NAME BINARY FILTER
  taskset -c "$cpu" "$bench/$2" --benchmark_filter="$3" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out_format=json \
    --benchmark_out="$out/$1.json" >/dev/null
}

echo "pinned to core $cpu, $reps repetitions, medians" >&2
run ref1 bench_physics '^BM_RawBulletCrowd$'
if [ -n "$filter" ]; then
  run battle bench_battle "$filter"
  echo '{"benchmarks": []}' >"$out/core.json"
else
  run battle bench_battle '.'
  run core bench_core '^BM_FrameMixedObjects/10000$'
fi
run ref2 bench_physics '^BM_RawBulletCrowd$'

python3 - "$out" <<'EOF'
import json, os, re, statistics, sys

out = sys.argv[1]
medians = {}      # name -> (seconds, counters)
for part in ("ref1", "battle", "core", "ref2"):
    with open(os.path.join(out, part + ".json")) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":   # one repetition: no aggregates
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        name = re.sub(r"/(iterations|min_time|repeats):[^/]*", "", b["run_name"])
        name += "#" + part if part.startswith("ref") else ""
        medians[name] = (b["cpu_time"] * scale, b)

ref1 = medians["BM_RawBulletCrowd#ref1"][0]
ref2 = medians["BM_RawBulletCrowd#ref2"][0]
ref = statistics.mean([ref1, ref2])
print(f"BM_RawBulletCrowd: {ref * 1e3:.3f} ms a step (before the others {ref1 * 1e3:.3f}, after {ref2 * 1e3:.3f})")

def ratio(name):
    return medians[name][0] / ref if name in medians else None

def row(label, value, fmt="{:.2f}x"):
    print(f"  {label:<52} {'-' if value is None else fmt.format(value)}")

print("one frame, as a ratio to the reference step:")
row("500 soldiers + 1,000 bullets", ratio("BM_Frame500SoldiersAnd1000Bullets"))
row("450 soldiers + 50 tanks", ratio("BM_Frame450SoldiersAnd50Tanks"))
row("1,000 soldiers + 2,000 bullets", ratio("BM_Frame1000SoldiersAnd2000Bullets"))

def per_soldier(name):
    if name not in medians:
        return None
    seconds, b = medians[name]
    return seconds / b["enemies"] if b.get("enemies") else None

for series, label in (("BM_FrameScalingFixedDensity", "fixed density"), ("BM_FrameScaling", "closing ring")):
    a, b = per_soldier(series + "/100"), per_soldier(series + "/1000")
    row(f"cost per soldier 100 -> 1,000, {label}", b / a if a and b else None)
    for n in (50, 100, 300, 500, 1000):
        name = f"{series}/{n}"
        if name in medians:
            s, bm = medians[name]
            print(f"      {n:>5}: {s / ref:6.2f}x  {per_soldier(name) / ref * 1e3:6.3f}x/1000 soldiers"
                  f"  enemies {bm.get('enemies', 0):7.1f}  packed {bm.get('packed', 0):.2f}  walking {bm.get('walking', 0):.2f}")

whole = ratio("BM_WholeRun")
row("BM_WholeRun (600 s at 1/60 s)", whole, "{:,.0f}x")
if "BM_FrameMixedObjects/10000" in medians:
    seconds, b = medians["BM_FrameMixedObjects/10000"]
    print(f"  {'engine overhead per object, 10,000 objects':<52} {seconds / 10000 * 1e9:.1f} ns "
          f"({seconds / 10000 / ref:.2e}x)")
EOF
