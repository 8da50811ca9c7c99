#!/usr/bin/env python3
"""Runs every benchmark program of a build and prints ours/peer ratios.

Each benchmark program under <build>/benchmarks (the one named after its
folder; the folder's other programs are its helpers) is run once, with five
repetitions of every benchmark in random interleaving, so ours and its peer
share the load of the machine; the ratios are of their real times (min to
min, median to median). benchmarks/peers.txt names the pairs. Each
program's results are kept in <build>/benchmark-results/ (<program>.json,
its console output in <program>.log).

  scripts/run-benchmarks.py [--build-dir DIR] [--programs REGEX] [-- ARGS...]
ARGS go to every program (e.g. --benchmark_filter=...). The exit status is 1
when a program failed; the others still run. Without --programs, the
player's resident memory playing a disc (scripts/player-memory.py) ends the
report.
"""
import argparse
import json
import pathlib
import re
import statistics
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
RUN_OPTIONS = ["--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"]
NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def read_peers(path):
    peers = {}
    for line in path.read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) == 2:
            peers[words[0]] = words[1]
        elif words:
            sys.exit(f"{path}: not a pair: {line}")
    return peers


def is_benchmark_program(path, build_dir):
    """Each benchmarks/<folder>/ builds one benchmark program, named as CMake
    names every folder's target (benchmarks/platform/win/kernel ->
    benchmarks_platform_win_kernel); the folder's other programs are helpers
    that its benchmarks start."""
    return (path.name == "_".join(path.parent.relative_to(build_dir).parts)
            and path.is_file() and bool(path.stat().st_mode & 0o111))


def benchmark_programs(build_dir, pattern):
    programs = sorted(p for p in (build_dir / "benchmarks").rglob("benchmarks_*") if is_benchmark_program(p, build_dir))
    return [p for p in programs if re.search(pattern, p.name)]


def run_program(program, results_dir, extra):
    out = results_dir / (program.name + ".json")
    log = results_dir / (program.name + ".log")
    print(f"== {program.name}", flush=True)
    with log.open("w") as console:
        completed = subprocess.run([str(program), *RUN_OPTIONS, f"--benchmark_out={out}", "--benchmark_out_format=json", *extra],
                                   cwd=program.parent, stdout=console, stderr=subprocess.STDOUT)
    if completed.returncode != 0:
        print(f"   failed with status {completed.returncode}; see {log}", flush=True)
        return None
    return json.loads(out.read_text())


def real_times(report):
    """Each run's real times in nanoseconds, by run name (repetitions only)."""
    times = {}
    for run in report.get("benchmarks", []):
        if run.get("run_type") == "iteration" and "error_occurred" not in run:
            seconds = run["real_time"] * NANOSECONDS[run["time_unit"]]
            times.setdefault(run["run_name"], []).append(seconds)
    return times


def peer_of(run_name, peers):
    name, _, arguments = run_name.partition("/")
    peer = peers.get(name)
    return None if peer is None else peer + ("/" + arguments if arguments else "")


def print_ratios(program, times, peers):
    for ours, our_times in times.items():
        peer = peer_of(ours, peers)
        if peer is None or peer not in times:
            continue
        peer_times = times[peer]
        ratio_min = min(our_times) / min(peer_times)
        ratio_median = statistics.median(our_times) / statistics.median(peer_times)
        print(f"{program:34} {ours:44} / {peer:44} min {ratio_min:5.2f}  median {ratio_median:5.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", type=pathlib.Path, default=ROOT / "build")
    parser.add_argument("--programs", default="", help="run only the programs whose name matches")
    parser.add_argument("extra", nargs="*", help="options for every program (after --)")
    options = parser.parse_args()
    peers = read_peers(ROOT / "benchmarks" / "peers.txt")
    results_dir = options.build_dir / "benchmark-results"
    results_dir.mkdir(parents=True, exist_ok=True)
    programs = benchmark_programs(options.build_dir, options.programs)
    if not programs:
        sys.exit(f"no benchmark program in {options.build_dir / 'benchmarks'}")
    reports = {p.name: run_program(p, results_dir, options.extra) for p in programs}
    print("\nours / peer, real time over 5 repetitions:")
    for program, report in reports.items():
        if report is not None:
            print_ratios(program, real_times(report), peers)
    failed = [program for program, report in reports.items() if report is None]
    if not options.programs:
        print(flush=True)
        memory = subprocess.run([sys.executable, str(ROOT / "scripts" / "player-memory.py"),
                                 "--build-dir", str(options.build_dir)])
        if memory.returncode != 0:
            failed.append("player-memory.py")
    if failed:
        print("\nfailed: " + " ".join(failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
