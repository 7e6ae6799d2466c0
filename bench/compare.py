#!/usr/bin/env python3
"""Builds kalun_bench and kalun_report_bench (in build-bench, Release with debug
info), runs every benchmark of each with repetitions in one run, and prints each of ours as a ratio to
each peer from the medians, beside the goal it is held to.

    bench/compare.py [--repetitions N] [--build-dir DIR] [--no-build] [--json FILE]
"""
import argparse
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# (ours, peer, how the ratio reads, goal). "faster" is peer time / our time,
# "slower" our time / peer time, "speed" peer time / our time as a share of
# the peer's speed.
COMPARISONS = [
    ("BM_ConvertFrame", "BM_LibyuvUYVYToARGB", "slower", "<= 2.5"),
    ("BM_ConvertFrame", "BM_OpenCvCvtColor", "faster", ">= 3"),
    ("BM_ConvertFrame", "BM_MemcpyInOut", "slower", None),
    ("BM_FindCog", "BM_OpenCvCogPipeline", "faster", ">= 5"),
    ("BM_FileReadConvertDetect", "BM_FileReadOnly", "speed", ">= 0.5"),
    ("BM_FolderReadConvertDetect/10000", "BM_FolderReadOnly/10000", "speed", ">= 0.5"),
    ("BM_KalunFrameScan/10000", "BM_FolderReadOnly/10000", "speed", ">= 0.5"),
    ("BM_ScanSynthFrames/threads:0/real_time", "BM_ScanSynthFrames/threads:1/real_time", "faster", ">= 1.6"),
    ("BM_ScanSynthFrames/threads:0/real_time", "BM_ReadSynthFrames/real_time", "faster", ">= 1"),
    ("BM_RulesFit/process_time/real_time", "BM_ScanSynthFrames/threads:0/real_time", "slower", "<= 3"),
    ("BM_RulesFitLightRange/process_time/real_time", "BM_ScanSynthFrames/threads:0/real_time", "slower", "<= 15"),
    ("BM_ReportCommand/real_time", "BM_ScanJsonCommand/real_time", "slower", "<= 2"),
]
PROGRAMS = ["kalun_bench", "kalun_report_bench"]


def build(build_dir):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DKALUN_WITH_BENCH=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build_dir), "--target", *PROGRAMS], check=True)


def run(binary, repetitions):
    out = subprocess.run([str(binary), f"--benchmark_repetitions={repetitions}",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         check=True, stdout=subprocess.PIPE, text=True)
    return json.loads(out.stdout)


def medians(report):
    """Median CPU time in nanoseconds, and the median's counters, per benchmark. CPU time
    rather than wall time, so that other work on a shared machine weighs less; but wall
    time for runs timed by the wall clock ("/real_time"), whose work is shared out over
    threads and whose CPU time counts the calling thread alone."""
    unit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    found = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") == "median" and not entry.get("error_occurred"):
            clock = "real_time" if entry["run_name"].endswith("/real_time") else "cpu_time"
            found[entry["run_name"]] = (entry[clock] * unit[entry["time_unit"]], entry)
    return found


def ratio(ours, peer, reading):
    return ours / peer if reading == "slower" else peer / ours


def meets(value, goal):
    if goal is None:
        return ""
    sign, bound = goal.split()
    return "yes" if (value <= float(bound) if sign == "<=" else value >= float(bound)) else "NO"


def show_times(found):
    print(f"{'benchmark':44} {'median CPU':>14}")
    for name, (nanoseconds, entry) in found.items():
        label = entry.get("label", "")
        print(f"{name:44} {nanoseconds:11.0f} ns  {label}")


def show_ratios(found):
    print(f"\n{'ours':34} {'peer':26} {'ratio':>8}  {'reads':7} {'goal':7} met")
    for ours, peer, reading, goal in COMPARISONS:
        if ours not in found or peer not in found:
            continue
        value = ratio(found[ours][0], found[peer][0], reading)
        print(f"{ours:34} {peer:26} {value:8.2f}  {reading:7} {goal or '-':7} {meets(value, goal)}")
    for name, (_, entry) in found.items():
        if "PeakGrowthKiB" in entry:
            print(f"{name}: peak resident memory grew by {entry['PeakGrowthKiB']:.0f} KiB while processing")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--build-dir", type=pathlib.Path, default=ROOT / "build-bench")
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--json", type=pathlib.Path, help="also keep the raw report here")
    args = parser.parse_args()
    if not args.no_build:
        build(args.build_dir)
    reports = [run(args.build_dir / "bin" / program, args.repetitions) for program in PROGRAMS]
    report = {"context": reports[0]["context"], "benchmarks": [b for r in reports for b in r["benchmarks"]]}
    if args.json:
        args.json.write_text(json.dumps(report, indent=1))
    context = report["context"]
    print(f"{context['date']}  {context['num_cpus']} CPUs at {context['mhz_per_cpu']} MHz, "
          f"load {context.get('load_avg', '?')}, {args.repetitions} repetitions, medians\n")
    found = medians(report)
    show_times(found)
    show_ratios(found)


if __name__ == "__main__":
    sys.exit(main())
