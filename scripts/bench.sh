#!/usr/bin/env bash
# The performance table: every figure as a ratio to BM_RawBulletCrowd (the soldier crowd on Bullet
# alone) measured in the same run, so that machines of different speeds compare. Each benchmark
# runs REPS times (default 5) and the medians are compared. Needs a build with the benchmarks
# (build/bench/bench_*).
#   scripts/bench.sh                 the whole table
#   CPU=5 scripts/bench.sh           pinned to core 5 (default: core 2)
#   FILTER=Scaling scripts/bench.sh  only the battle benchmarks matching the filter (no whole run)
#   OUT=dir scripts/bench.sh         keep the raw JSON results in dir
#
# Every measurement is one repetition in a process of its own, so each starts from the same state
# whatever was measured before it. The measurements go round in REPS rounds, each round the
# reference and then every case once, so that a machine whose speed drifts while the table runs
# (other work on the same caches and memory) weighs on every case alike rather than on the cases
# that happen to run last. The reference's spread over the rounds is printed: a wide one means a
# busy machine.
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
rm -f "$out"/ref-*.json "$out"/battle-*.json "$out"/core-*.json   # a run before with more rounds

run() {   # run FILE BINARY NAME: one repetition of the benchmark named exactly NAME
  taskset -c "$cpu" "$bench/$2" --benchmark_filter="^$3\$" --benchmark_repetitions=1 \
    --benchmark_format=json --benchmark_out_format=json --benchmark_out="$out/$1.json" >/dev/null
}

mapfile -t cases < <("$bench/bench_battle" --benchmark_list_tests --benchmark_filter="${filter:-.}")
[ "${#cases[@]}" -gt 0 ] || { echo "no battle benchmark matches '${filter}'" >&2; exit 1; }
echo "pinned to core $cpu, $reps rounds of ${#cases[@]} battle cases, each in its own process, medians" >&2
for round in $(seq 1 "$reps"); do
  run "ref-$round" bench_physics BM_RawBulletCrowd
  for i in "${!cases[@]}"; do
    run "battle-$round-$i" bench_battle "${cases[$i]}"
  done
  [ -n "$filter" ] || run "core-$round" bench_core 'BM_FrameMixedObjects/10000'
done

python3 - "$out" <<'EOF'
import glob, json, os, re, statistics, sys

out = sys.argv[1]
runs = {}      # name -> [(seconds, counters)], one a round
for path in sorted(sum((glob.glob(os.path.join(out, p + "-*.json")) for p in ("ref", "battle", "core")), [])):
    with open(path) as f:
        data = json.load(f)
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        name = re.sub(r"/(iterations|min_time|repeats):[^/]*", "", b["run_name"])
        runs.setdefault(name, []).append((b["cpu_time"] * scale, b))

medians = {}   # name -> (median seconds, the counters of one round: every round does the same work)
for name, rs in runs.items():
    medians[name] = (statistics.median(s for s, _ in rs), rs[0][1])

refs = [s for s, _ in runs["BM_RawBulletCrowd"]]
ref = medians["BM_RawBulletCrowd"][0]
print(f"BM_RawBulletCrowd: {ref * 1e3:.3f} ms a step (over the rounds {min(refs) * 1e3:.3f} to {max(refs) * 1e3:.3f})")

def ratio(name):
    return medians[name][0] / ref if name in medians else None

def row(label, value, fmt="{:.2f}x"):
    print(f"  {label:<52} {'-' if value is None else fmt.format(value)}")

print("one frame, as a ratio to the reference step:")
row("500 soldiers + 1,000 bullets", ratio("BM_Frame500SoldiersAnd1000Bullets"))
row("450 soldiers + 50 tanks", ratio("BM_Frame450SoldiersAnd50Tanks"))
row("1,000 soldiers + 2,000 bullets", ratio("BM_Frame1000SoldiersAnd2000Bullets"))

def spread(name):   # the rounds' range as a share of their median
    times = [t for t, _ in runs[name]]
    return (max(times) - min(times)) / medians[name][0] * 100.0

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
                  f"  enemies {bm.get('enemies', 0):7.1f}  packed {bm.get('packed', 0):.2f}  walking {bm.get('walking', 0):.2f}"
                  f"  spread {spread(name):3.0f} %")

whole = ratio("BM_WholeRun")
row("BM_WholeRun (600 s at 1/60 s)", whole, "{:,.0f}x")
if "BM_WholeRun" in medians:   # its cost follows the run's course: two builds compare on the same one
    b = medians["BM_WholeRun"][1]
    print(f"      frames {b.get('frames', 0):,.0f}  won {b.get('won', 0):.0f}  level {b.get('level', 0):.0f}"
          f"  enemies {b.get('enemies', 0):.1f}  bullets {b.get('bullets', 0):.1f}  (means over the run)")
if "BM_FrameMixedObjects/10000" in medians:
    seconds, b = medians["BM_FrameMixedObjects/10000"]
    print(f"  {'engine overhead per object, 10,000 objects':<52} {seconds / 10000 * 1e9:.1f} ns "
          f"({seconds / 10000 / ref:.2e}x)")
EOF
