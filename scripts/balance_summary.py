#!/usr/bin/env python3
"""Prints the balance figures of the runs that scripts/balance.sh made.

Reads OUT-DIR/auto-SEED.csv (the autoplay pilot) and OUT-DIR/still-SEED.csv (the mecha standing
still), as the game's --stats-file writes them, and OUT-DIR/wall-times.txt.
Usage: balance_summary.py OUT-DIR
"""
import csv
import glob
import os
import statistics
import sys


def load(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in ("enemies", "allies", "tanks", "level", "health", "coins"):
            r[k] = int(r[k])
        r["time"] = float(r["time"])
    return rows


def runs(out, mode):
    found = {}
    for path in glob.glob(os.path.join(out, mode + "-*.csv")):
        seed = int(os.path.basename(path)[len(mode) + 1:-4])
        found[seed] = load(path)
    return [found[s] for s in sorted(found)]


def outcome(rows):
    """('victory' | 'defeat' | 'unfinished', seconds of play at the end)."""
    for r in rows:
        if r["event"] in ("victory", "defeat"):
            return r["event"], r["time"]
    return "unfinished", rows[-1]["time"] if rows else 0.0


def level_up_times(rows, until):
    """Seconds of play of each level gained up to `until` (two levels in one sample count twice)."""
    times = []
    for prev, r in zip(rows, rows[1:]):
        if r["time"] > until:
            break
        times += [r["time"]] * max(0, r["level"] - prev["level"])
    return times


def tank_arrivals(rows):
    return [r["time"] for prev, r in zip(rows, rows[1:]) for _ in range(max(0, r["tanks"] - prev["tanks"]))]


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))]


def span(values, unit=""):
    return f"{min(values):.0f}-{max(values):.0f}{unit}" if values else "none"


def main():
    out = sys.argv[1]
    auto, still = runs(out, "auto"), runs(out, "still")
    if not auto or not still:
        sys.exit(f"no runs in {out}")

    defeats = [t for kind, t in map(outcome, still) if kind == "defeat"]
    survived = len(still) - len(defeats)
    ends = [outcome(r) for r in auto]
    wins = sum(kind == "victory" for kind, _ in ends)
    final_levels = [r[-1]["level"] for r in auto]

    late = [r for r in auto if outcome(r)[1] >= 480]
    peaks_late = [max(x["enemies"] for x in r) for r in late]
    mean_live = [statistics.mean(x["enemies"] for x in r) for r in auto]
    peak_all = [max(x["enemies"] for x in r) for r in auto]

    intervals = []
    for r in auto:
        times = [0.0] + level_up_times(r, 180.0)
        intervals += [b - a for a, b in zip(times, times[1:])]

    first_tank = [a[0] for a in map(tank_arrivals, auto) if a]
    gaps = []
    for r in auto:
        end = outcome(r)[1]
        if end <= 300:
            continue
        marks = [300.0] + [t for t in tank_arrivals(r) if t > 300.0] + [end]
        gaps.append(max(b - a for a, b in zip(marks, marks[1:])))

    walls = {}
    wall_path = os.path.join(out, "wall-times.txt")
    if os.path.exists(wall_path):
        for line in open(wall_path):
            name, seconds = line.split()
            walls.setdefault(name.split("-")[0], []).append(float(seconds))

    n = len(auto)
    still_text = f"{span(defeats, ' s')} (median {statistics.median(defeats):.0f} s)" if defeats else "never lost"
    if survived:
        still_text += f"; {survived} of {len(still)} survived"
    rows = [
        ("standing still, time of defeat", still_text, "120-240 s"),
        ("autoplay wins", f"{wins} / {n} (final level {span(final_levels)})", f"6-14 of 20"),
        ("live enemies, peak in a run that reaches 8:00",
         f"{max(peaks_late)} ({len(late)} runs reached 8:00; their peaks {span(peaks_late)})" if late else "no run reached 8:00",
         ">= 150"),
        ("first level-ups (first 3 minutes)",
         f"every {percentile(intervals, 0.1):.0f}-{percentile(intervals, 0.9):.0f} s (10%-90%), median {statistics.median(intervals):.0f} s"
         if intervals else "none", "every 15-35 s"),
        ("tanks",
         f"first at {span(first_tank, ' s')}; longest wait after 5:00 {max(gaps):.0f} s" if first_tank and gaps
         else f"first at {span(first_tank, ' s')}", "from minute 3, at least once a minute after minute 5"),
    ]
    print("| figure | measured | target |")
    print("|---|---|---|")
    for figure, measured, target in rows:
        print(f"| {figure} | {measured} | {target} |")
    print()
    print(f"autoplay: live enemies peak {span(peak_all)}, mean over a run {span(mean_live)}; "
          f"defeats at {span([t for k, t in ends if k == 'defeat'], ' s')}; coins at the end {span([r[-1]['coins'] for r in auto])}")
    for mode, seconds in sorted(walls.items()):
        print(f"wall time per {mode} run: median {statistics.median(seconds):.1f} s, max {max(seconds):.1f} s")


if __name__ == "__main__":
    main()
