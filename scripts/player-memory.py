#!/usr/bin/env python3
"""Reports the resident memory of Velmorin32 playing the demo disc.

The player starts as scripts/run.sh starts it, on a temporary machine with
the demo disc in D: (`velmachine demo`), and plays it from its command line
(`/play D:\\Track01.cda`). Once it has played a while, its resident set is
read from /proc several times; the largest reading counts. The runs are
headless, and with --screen also under an Xvfb of each size with openbox.

  scripts/player-memory.py [--build-dir DIR] [--runs N] [--seconds S] [--screen WxH ...]
                           [--display N] [--mappings]
Xvfb takes the first free display number, or N with --display. --mappings
adds the resident memory by mapping (program file, heap, anonymous, each
library and font) of the last run.
"""
import argparse
import collections
import os
import pathlib
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def resident_kb(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Rss:"):
                return int(line.split()[1])
    raise RuntimeError("no Rss in smaps_rollup")


def resident_by_mapping(pid):
    """Resident kB by mapped file (or [heap], [anon]...) and permissions."""
    sizes = collections.Counter()
    mapping = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            words = line.split()
            if words[0].endswith(":"):
                if words[0] == "Rss:":
                    sizes[mapping] += int(words[1])
            else:
                name = words[5] if len(words) > 5 else "[anon]"
                mapping = (os.path.basename(name), words[1])
    return sizes


class Xvfb:
    """An X server of its own with openbox, on a display number it chooses."""

    def __init__(self, screen, number=None):
        read_end, write_end = os.pipe()
        chosen = [] if number is None else [f":{number}"]
        self.server = subprocess.Popen(["Xvfb", *chosen, "-displayfd", str(write_end), "-screen", "0", screen + "x24",
                                        "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as ready:
            number = ready.readline().strip()
        if not number:
            self.server.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.manager_home = tempfile.TemporaryDirectory(prefix="player-memory-wm-")
        environment = dict(os.environ, DISPLAY=self.display, XDG_CONFIG_HOME=self.manager_home.name,
                           XDG_CACHE_HOME=self.manager_home.name)
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)

    def close(self):
        for process in (self.manager, self.server):
            process.terminate()
            process.wait()
        self.manager_home.cleanup()


def measure_once(build_dir, display, seconds, samples):
    """The largest resident set of one player run, with its mappings."""
    with tempfile.TemporaryDirectory(prefix="player-memory-") as machine:
        environment = dict(os.environ, VELMORIN_MACHINE=machine)
        environment.pop("DISPLAY", None)
        if display:
            environment["DISPLAY"] = display
        subprocess.run([str(build_dir / "tools/velmachine/velmachine"), "demo"], env=environment,
                       stdout=subprocess.DEVNULL, check=True)
        player = subprocess.Popen([str(build_dir / "programs/Velmorin32"), "/play", "D:\\Track01.cda"],
                                  env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(seconds)
            largest, mappings = 0, None
            for _ in range(samples):
                if player.poll() is not None:
                    raise RuntimeError(f"the player ended with {player.returncode} before it was measured")
                reading = resident_kb(player.pid)
                if reading >= largest:
                    largest, mappings = reading, resident_by_mapping(player.pid)
                time.sleep(0.5)
            return largest, mappings
        finally:
            player.send_signal(signal.SIGTERM)
            try:
                player.wait(10)
            except subprocess.TimeoutExpired:
                player.kill()
                player.wait()


def measure(build_dir, display, runs, seconds):
    """Each run's largest resident set in kB, and the last run's mappings."""
    readings, mappings = [], None
    for _ in range(runs):
        reading, mappings = measure_once(build_dir, display, seconds, samples=5)
        readings.append(reading)
    return readings, mappings


def report_line(where, readings):
    mb = [r / 1024 for r in readings]
    return (f"player playing a disc, {where:16} resident min {min(mb):5.1f} MB  median {statistics.median(mb):5.1f} MB"
            f"  max {max(mb):5.1f} MB  ({len(mb)} runs)")


def print_mappings(mappings):
    for (name, permissions), kb in sorted(mappings.items(), key=lambda item: -item[1]):
        if kb >= 32:
            print(f"  {kb:6d} kB  {permissions}  {name}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", type=pathlib.Path, default=ROOT / "build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=4.0, help="playing time before the readings")
    parser.add_argument("--screen", action="append", default=[], help="also under Xvfb at WxH (repeatable)")
    parser.add_argument("--display", type=int, help="the display number of the Xvfb")
    parser.add_argument("--mappings", action="store_true")
    options = parser.parse_args()
    settings = [("headless", None)] + [(f"X11 {screen}", screen) for screen in options.screen]
    for where, screen in settings:
        server = Xvfb(screen, options.display) if screen else None
        try:
            readings, mappings = measure(options.build_dir, server.display if server else None, options.runs,
                                         options.seconds)
        finally:
            if server:
                server.close()
        print(report_line(where, readings), flush=True)
        if options.mappings:
            print_mappings(mappings)
    return 0


if __name__ == "__main__":
    sys.exit(main())
