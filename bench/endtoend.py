#!/usr/bin/env python3
"""End-to-end rows: a data file of N values turned into a 1000 x 700 PNG by whole
processes, `kurvex render` against a program written with the peer library.

The two programs run alternately, ROUNDS times each, under GNU time, which gives the
wall time and the peak resident memory of each process. The 10^7 row runs `kurvex`
alone (load, redraw, render) and compares it with its own 10^6 row.

usage: endtoend.py BENCH_DIR [ROUNDS]
"""
import os
import statistics
import subprocess
import sys
import tempfile

TIME = "/usr/bin/time"
SIZES = (1000000, 10000000)


def measure(cmd):
    """(seconds, peak kB) of one whole process; raises when it fails."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as t:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run([TIME, "-f", "%e %M", "-o", t.name] + cmd, check=True, env=env,
                       stdout=subprocess.DEVNULL)
        seconds, kb = t.read().split()[-2:]
        return float(seconds), int(kb)


def data_file(bench_dir, n):
    path = os.path.join(bench_dir, "e2e", f"sine-{n}.kxd")
    if not os.path.exists(path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run([os.path.join(bench_dir, "bin", "kvx_e2e_write_data"), str(n), path + ".tmp"], check=True)
        os.replace(path + ".tmp", path)
    return path


def median(runs):
    return statistics.median(t for t, _ in runs), max(m for _, m in runs)


def main():
    bench_dir = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    out_dir = os.path.join(bench_dir, "e2e")
    kurvex = os.path.join(bench_dir, "bin", "kurvex")
    peer = os.path.join(bench_dir, "bin", "kvx_e2e_peer")

    def chart_cmd(path, n):
        return [kurvex, "render", path, "--type", "gtXYDotsLines", "--size", "1000x700",
                "-o", os.path.join(out_dir, f"chart-{n}.png")]

    results = {}
    for n in SIZES:
        path = data_file(bench_dir, n)
        chart, other = [], []
        for _ in range(rounds if n == SIZES[0] else max(1, rounds // 2)):
            chart.append(measure(chart_cmd(path, n)))
            if n == SIZES[0]:
                other.append(measure([peer, path, os.path.join(out_dir, f"peer-{n}.png")]))
        results[n] = (median(chart), median(other) if other else None, os.path.getsize(path))

    (c6, m6), peer6, size6 = results[SIZES[0]]
    (c7, m7), _, size7 = results[SIZES[1]]
    (p6, pm6) = peer6
    mib = 1024.0
    print("| data file → 1000 × 700 PNG | N | file | kurvex render | peer program | × peer | goal |")
    print("|---|---:|---:|---:|---:|---:|---|")
    print(f"| time | 10⁶ | {size6 / 1e6:.0f} MB | {c6:.2f} s | {p6:.2f} s | {c6 / p6:.2f}× | ≤ 0,5 × peer: "
          f"{'met' if c6 <= 0.5 * p6 else 'missed'} |")
    print(f"| peak memory | 10⁶ | | {m6 / mib:.0f} MiB | {pm6 / mib:.0f} MiB | {m6 / pm6:.2f}× | ≤ 1,2 × peer: "
          f"{'met' if m6 <= 1.2 * pm6 else 'missed'} |")
    print(f"| time | 10⁷ | {size7 / 1e6:.0f} MB | {c7:.2f} s | | {c7 / c6:.1f}× the 10⁶ row | ≤ 11 ×: "
          f"{'met' if c7 <= 11 * c6 else 'missed'} |")
    print(f"| peak memory | 10⁷ | | {m7 / mib:.0f} MiB | | | < 1,5 GB: "
          f"{'met' if m7 * 1024 < 1.5e9 else 'missed'} |")
    print(f"\nMedian wall time of {rounds} alternating runs at 10⁶ ({max(1, rounds // 2)} at 10⁷), "
          f"largest peak resident set size; {os.cpu_count()} CPUs.")


if __name__ == "__main__":
    main()
