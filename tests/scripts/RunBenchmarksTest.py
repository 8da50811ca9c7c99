#!/usr/bin/env python3
"""scripts/run-benchmarks.py: which programs of a build it runs, and a run of
the installer wizard's benchmark program (its path in WIZARD_BENCHMARK, as
ctest gives it) through it."""
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

from ScriptModule import load_script

run_benchmarks = load_script("run-benchmarks.py")


def put_program(build_dir, name, mode=0o755):
    path = build_dir / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("")
    path.chmod(mode)


class ProgramsTest(unittest.TestCase):
    CASES = [
        # (what, file in the build folder, its mode, whether it is run)
        ("a folder's program", "benchmarks/player/benchmarks_player", 0o755, True),
        ("a nested folder's program", "benchmarks/platform/win/kernel/benchmarks_platform_win_kernel", 0o755, True),
        ("a class-library folder's program",
         "benchmarks/platform/classes/controls/benchmarks_platform_classes_controls", 0o755, True),
        ("a helper beside a benchmark program",
         "benchmarks/platform/win/kernel/benchmarks_platform_win_kernel_RegistryRead", 0o755, False),
        ("a helper named after its parent folder", "benchmarks/lookup/benchmarks_lookup_HttpFetch", 0o755, False),
        ("a program named after another folder", "benchmarks/platform/classes/core/benchmarks_platform_classes",
         0o755, False),
        ("a file that is not a program", "benchmarks/pictures/benchmarks_pictures", 0o644, False),
    ]

    def test_only_the_program_named_after_its_folder_is_a_benchmark_program(self):
        for what, name, mode, runs in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as temporary:
                build_dir = pathlib.Path(temporary)
                put_program(build_dir, name, mode)
                programs = run_benchmarks.benchmark_programs(build_dir, "")
                self.assertEqual(programs, [build_dir / name] if runs else [])

    def test_the_pattern_picks_among_the_benchmark_programs(self):
        with tempfile.TemporaryDirectory() as temporary:
            build_dir = pathlib.Path(temporary)
            for name in ("benchmarks/lookup/benchmarks_lookup", "benchmarks/lookup/benchmarks_lookup_HttpFetch",
                         "benchmarks/player/benchmarks_player"):
                put_program(build_dir, name)
            self.assertEqual(run_benchmarks.benchmark_programs(build_dir, "lookup"),
                             [build_dir / "benchmarks/lookup/benchmarks_lookup"])


@unittest.skipUnless(os.environ.get("WIZARD_BENCHMARK"), "WIZARD_BENCHMARK names no program")
class WizardRunTest(unittest.TestCase):
    def test_the_wizard_benchmarks_take_the_options_the_script_gives(self):
        with tempfile.TemporaryDirectory() as temporary:
            build_dir = pathlib.Path(temporary)
            program = build_dir / "benchmarks/installer/wizard/benchmarks_installer_wizard"
            program.parent.mkdir(parents=True)
            program.symlink_to(os.environ["WIZARD_BENCHMARK"])
            run = subprocess.run([sys.executable, run_benchmarks.__file__, "--build-dir", str(build_dir), "--programs", "wizard",
                                  "--", "--benchmark_filter=LandingScreenFirstPaint", "--benchmark_min_time=0"],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(run.returncode, 0, run.stdout)
            report = json.loads((build_dir / "benchmark-results/benchmarks_installer_wizard.json").read_text())
            repetitions = [r for r in report["benchmarks"] if r["run_type"] == "iteration"]
            self.assertEqual([r["run_name"] for r in repetitions], ["LandingScreenFirstPaint"] * 5)


if __name__ == "__main__":
    unittest.main()
