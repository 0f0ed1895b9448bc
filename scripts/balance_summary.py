#!/usr/bin/env python3
"""Prints the balance figures of the runs that scripts/balance.sh made.

Reads OUT-DIR/PROFILE/auto-SEED.csv (the autoplay pilot) and OUT-DIR/PROFILE/still-SEED.csv (the
mecha standing still) for each saved-upgrade profile (none, one, three, six steps of every track)
that is there, as the game's --stats-file writes them, OUT-DIR/wall-times.txt, and the costs of
the permanent-upgrade table.
Usage: balance_summary.py OUT-DIR PERMANENT-UPGRADE-CSV
"""
import csv
import glob
import os
import statistics
import sys

PROFILES = ("none", "one", "three", "six")


def load(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k in ("enemies", "allies", "tanks", "level", "health", "coins"):
            r[k] = int(r[k])
        r["time"] = float(r["time"])
    return rows


def runs(out, profile, mode):
    found = {}
    for path in glob.glob(os.path.join(out, profile, mode + "-*.csv")):
        rows = load(path)
        if rows:
            found[int(os.path.basename(path)[len(mode) + 1:-4])] = rows
    return [found[s] for s in sorted(found)]


def outcome(rows):
    """('victory' | 'defeat' | 'unfinished', seconds of play at the end)."""
    for r in rows:
        if r["event"] in ("victory", "defeat"):
            return r["event"], r["time"]
    return "unfinished", rows[-1]["time"]


def wins(rows_of_runs):
    return sum(outcome(r)[0] == "victory" for r in rows_of_runs)


def live_at(rows, seconds):
    """Living enemies in the last sample at or before `seconds`; None when the run ended before."""
    if outcome(rows)[1] < seconds:
        return None
    return [r["enemies"] for r in rows if r["time"] <= seconds + 1e-6][-1]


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


def costs(path):
    with open(path, newline="") as f:
        return sum(int(r["Cost"]) for r in csv.DictReader(f))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    out, cost_table = sys.argv[1], sys.argv[2]
    auto = {p: runs(out, p, "auto") for p in PROFILES}
    still = {p: runs(out, p, "still") for p in PROFILES}
    if not any(auto.values()) and not any(still.values()):
        sys.exit(f"no runs in {out}")

    table = []   # (figure, measured, target)
    a = auto["none"]
    if a:
        lives = []
        for t in (60, 150):
            values = [v for v in (live_at(r, t) for r in a) if v is not None]
            lives.append(f"{statistics.median(values):.0f}" if values else "-")
        table.append(("median live enemies at 1:00 / 2:30 (autoplay)", " / ".join(lives), ">= 10 / >= 20"))
        firsts = [t[0] for t in (level_up_times(r, 600.0) for r in a) if t]
        table.append(("first level-up (median)",
                      f"{statistics.median(firsts):.0f} s (runs {span(firsts, ' s')})" if firsts else "none", "10-20 s"))
        intervals = []
        for r in a:
            times = [0.0] + level_up_times(r, 180.0)
            intervals += [y - x for x, y in zip(times, times[1:])]
        table.append(("level-up intervals, first 3 min (10-90 %)",
                      f"{percentile(intervals, 0.1):.0f}-{percentile(intervals, 0.9):.0f} s (median "
                      f"{statistics.median(intervals):.0f} s)" if intervals else "none", "12-35 s"))
    s = still["none"]
    if s:
        defeats = [t for kind, t in map(outcome, s) if kind == "defeat"]
        text = f"{span(defeats, ' s')} (median {statistics.median(defeats):.0f} s)" if defeats else "never lost"
        if len(defeats) < len(s):
            text += f"; {len(s) - len(defeats)} of {len(s)} survived"
        table.append(("standing still, no upgrades: defeat", text, "120-240 s"))
    none_wins = wins(a) if a else None
    if a:
        levels = [r[-1]["level"] for r in a]
        table.append(("autoplay wins, no upgrades", f"{none_wins} of {len(a)} (final level {span(levels)})",
                      "6-14 of 20"))
    if auto["one"]:
        table.append(("autoplay wins, first step of every track", f"{wins(auto['one'])} of {len(auto['one'])}",
                      "more than with none, at most 16 of 20"))
    if auto["three"]:
        table.append(("autoplay wins, three steps of every track", f"{wins(auto['three'])} of {len(auto['three'])}",
                      "at most 18 of 20"))
    if still["six"]:
        ends = list(map(outcome, still["six"]))
        died = [t for kind, t in ends if kind == "defeat" and t < 600]
        table.append(("standing still, all six steps of every track",
                      f"dies before 600 s in {len(died)} of {len(ends)} (at {span(died, ' s')})", "10 of 10"))
    if a:
        earned = [r[-1]["coins"] - r[0]["coins"] for r in a]
        total = costs(cost_table)
        median = statistics.median(earned)
        runs_needed = f"{total / median:.0f} runs" if median > 0 else "never"
        table.append(("coins to buy every step, at the median run's earnings",
                      f"{runs_needed} ({total} coins; a run earns {span(earned)}, median {median:.0f})", "25-40 runs"))
        late = [r for r in a if outcome(r)[1] >= 480]
        peaks = [max(x["enemies"] for x in r) for r in late]
        table.append(("live enemies, peak in a run that reaches 8:00",
                      f"above 150 in {sum(p > 150 for p in peaks)} of {len(late)} (peaks {span(peaks)})"
                      if late else "no run reached 8:00", "above 150 in most"))
        first_tank = [t[0] for t in map(tank_arrivals, a) if t]
        gaps = []
        for r in a:
            end = outcome(r)[1]
            if end > 300:
                marks = [300.0] + [t for t in tank_arrivals(r) if t > 300.0] + [end]
                gaps.append(max(y - x for x, y in zip(marks, marks[1:])))
        text = f"first at {span(first_tank, ' s')}"
        if gaps:
            text += f"; longest wait after 5:00 {max(gaps):.0f} s"
        table.append(("tanks", text, "at least once a minute after minute 5"))

    print("| figure | measured | target |")
    print("|---|---|---|")
    for figure, measured, target in table:
        print(f"| {figure} | {measured} | {target} |")
    print()
    for p in PROFILES:
        for mode, found in (("autoplay", auto[p]), ("standing still", still[p])):
            if found:
                ends = list(map(outcome, found))
                print(f"{p} steps, {mode}: {wins(found)} of {len(found)} won; defeats at "
                      f"{span([t for k, t in ends if k == 'defeat'], ' s')}; live enemies peak "
                      f"{span([max(x['enemies'] for x in r) for r in found])}; coins at the end "
                      f"{span([r[-1]['coins'] for r in found])}")
    walls = {}
    wall_path = os.path.join(out, "wall-times.txt")
    if os.path.exists(wall_path):
        for line in open(wall_path):
            name, seconds = line.split()
            walls.setdefault(name.split("-")[0], []).append(float(seconds))
    for kind, seconds in sorted(walls.items()):
        print(f"wall time per {kind} run: median {statistics.median(seconds):.1f} s, max {max(seconds):.1f} s")


if __name__ == "__main__":
    main()
