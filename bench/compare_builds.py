#!/usr/bin/env python3
"""Runs the drawing benchmarks of two builds in turn, round after round, so that both see the
same load on the machine, and prints the median of each figure over the rounds.

    bench/compare_builds.py BEFORE_BUILD_DIR AFTER_BUILD_DIR [--rounds N] [--only PROGRAM]

Figures: medianMs (the median frame), frameShare (its share of the 16.7 ms of a frame at 60 fps)
and cpuMs (the CPU of the whole process per frame, the rasteriser's threads included).
"""
import argparse
import json
import statistics
import subprocess
import sys
from pathlib import Path

BENCHMARKS = [
    ("display_bench", "DrawSheetImages"),
    ("round_bench", "BusyRound"),
]
FIGURES = ["medianMs", "frameShare", "cpuMs", "characters"]


def run(build: Path, program: str, pattern: str) -> dict:
    out = subprocess.run(
        [str(build / "bench" / program), f"--benchmark_filter={pattern}",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        name = b["name"].split("/process_time")[0].replace("/iterations:600", "")
        name = name.replace("/min_time:2.000", "")
        results[name] = {f: b[f] for f in FIGURES if f in b}
    return results


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("before", type=Path)
    parser.add_argument("after", type=Path)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--only", help="one benchmark program, display_bench or round_bench")
    args = parser.parse_args()
    benchmarks = [b for b in BENCHMARKS if not args.only or b[0] == args.only]

    samples = {}  # (benchmark, build) -> figure -> values
    for r in range(args.rounds):
        for program, pattern in benchmarks:
            for label, build in (("before", args.before), ("after", args.after)):
                for name, figures in run(build, program, pattern).items():
                    for f, v in figures.items():
                        samples.setdefault((name, label), {}).setdefault(f, []).append(v)
        print(f"round {r + 1} of {args.rounds} done", file=sys.stderr)

    names = sorted({n for n, _ in samples})
    print(f"{'benchmark':44} {'figure':11} {'before':>10} {'after':>10} {'after/before':>13}")
    for name in names:
        before, after = samples.get((name, "before"), {}), samples.get((name, "after"), {})
        for f in FIGURES:
            if f not in before or f not in after:
                continue
            b, a = statistics.median(before[f]), statistics.median(after[f])
            ratio = f"{a / b:13.3f}" if b else f"{'':>13}"
            print(f"{name:44} {f:11} {b:10.3f} {a:10.3f} {ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
