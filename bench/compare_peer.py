#!/usr/bin/env python3
"""Runs display_bench of one or more builds and the same workload on a peer 2D engine in turn,
round after round, so that all see the same load on the machine, and prints the median of each
figure over the rounds, with each build's figure as a share of the peer's.

    bench/compare_peer.py PEER_COMMAND BUILD_DIR [BUILD_DIR ...] [--rounds N] [--seconds S]

PEER_COMMAND is the engine's program, run as `PEER_COMMAND bench/peer S` with SDL's offscreen
video driver; bench/peer/main.lua prints its figures as JSON lines.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
from pathlib import Path

from compare_builds import FIGURES, run

PEER_GAME = Path(__file__).resolve().parent / "peer"


def run_peer(command: str, seconds: float) -> dict:
    environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([command, str(PEER_GAME), str(seconds)], check=True,
                         capture_output=True, text=True, env=environment).stdout
    results = {}
    for line in out.splitlines():
        if line.startswith("{"):
            b = json.loads(line)
            results[b["name"]] = {f: b[f] for f in FIGURES if f in b}
    return results


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("peer")
    parser.add_argument("builds", type=Path, nargs="+")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=2.0)
    args = parser.parse_args()

    labels = ["peer"] + [str(b) for b in args.builds]
    samples = {}  # (benchmark, label) -> figure -> values
    for r in range(args.rounds):
        runs = [("peer", lambda: run_peer(args.peer, args.seconds))]
        runs += [(str(b), lambda b=b: run(b, "display_bench", "DrawSheetImages"))
                 for b in args.builds]
        for label, runner in runs:
            for name, figures in runner().items():
                for f, v in figures.items():
                    samples.setdefault((name, label), {}).setdefault(f, []).append(v)
        print(f"round {r + 1} of {args.rounds} done", file=sys.stderr)

    names = sorted({n for n, _ in samples}, key=lambda n: int(n.rsplit("/", 1)[-1]))
    print(f"{'benchmark':34} {'figure':11} " + " ".join(f"{l[-14:]:>14}" for l in labels) +
          "  (x peer)")
    for name in names:
        for f in ("medianMs", "frameShare", "cpuMs"):
            values = [statistics.median(samples[(name, l)][f])
                      if f in samples.get((name, l), {}) else None for l in labels]
            if values[0] is None:
                continue
            cells = " ".join(f"{v:14.3f}" if v is not None else f"{'-':>14}" for v in values)
            shares = " ".join(f"{v / values[0]:.3f}" for v in values[1:] if v is not None)
            print(f"{name:34} {f:11} {cells}  {shares}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
