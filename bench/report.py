#!/usr/bin/env python3
"""Turns the JSON of the benchmark program into a Markdown table.

Each row shows the median over the repetitions, its spread (coefficient of
variation) and, for the chart's XY rows and the parts of an XY Redraw, the ratio
to the peer library and to the bare polyline at the same number of values.

usage: report.py build-bench/bench.json
"""
import json
import os
import re
import sys

PEER = "Peer/XY_SetDataReplot"
LIMIT = "Limit/XY_DrawPolyline"
# Rows compared with the peer and the limit at the same N.
COMPARED = ("Chart/XY_", "Part/", PEER)
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def split_name(run_name):
    """'Chart/XY_FillRedraw/1000/real_time' -> ('Chart/XY_FillRedraw', 1000)."""
    parts = [p for p in run_name.split("/") if p not in ("real_time", "manual_time")]
    if len(parts) > 1 and re.fullmatch(r"\d+", parts[-1]):
        return "/".join(parts[:-1]), int(parts[-1])
    return "/".join(parts), None


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


def load_average(context):
    """The load when the run began, as the benchmark library recorded it."""
    values = context.get("load_avg")
    if not values:
        return "unknown"
    return ", ".join(f"{v:.1f}" for v in values)


def fmt_ms(v):
    if v is None:
        return "—"
    if v >= 100:
        return f"{v:.0f} ms"
    if v >= 1:
        return f"{v:.3g} ms"
    return f"{v * 1000:.3g} µs"


def fmt_ratio(a, b):
    if a is None or b is None or b <= 0:
        return "—"
    r = a / b
    return f"{r:.2f}×" if r < 100 else f"{r:.0f}×"


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    rows = {}      # (family, n) -> dict
    order = []
    for b in data.get("benchmarks", []):
        family, n = split_name(b.get("run_name", b["name"]))
        key = (family, n)
        if key not in rows:
            rows[key] = {"median": None, "cv": None, "error": None, "counters": {}}
            order.append(key)
        row = rows[key]
        if b.get("error_occurred"):
            row["error"] = b.get("error_message", "error")
            continue
        agg = b.get("aggregate_name")
        scale = TO_MS.get(b.get("time_unit", "ns"), 1e-6)
        if agg == "median" or (agg is None and row["median"] is None):
            row["median"] = b["real_time"] * scale
            for k, v in b.items():
                if k in ("painted", "layoutDirtyAfterResize", "adaptiveSampling", "columns", "dots",
                         "picturesPerRound"):
                    row["counters"][k] = v
        elif agg == "cv":
            row["cv"] = b["real_time"] * (100.0 if b.get("aggregate_unit") == "percentage" else 100.0 / scale)
    return data.get("context", {}), rows, order


def note(family, row):
    c = row["counters"]
    notes = []
    if row["error"]:
        notes.append("failed: " + row["error"])
    if "painted" in c and not c["painted"]:
        notes.append("picture not painted")
    if "layoutDirtyAfterResize" in c and not c["layoutDirtyAfterResize"]:
        notes.append("resize left the layout clean")
    if "picturesPerRound" in c and abs(c["picturesPerRound"] - 1) > 0.05:
        notes.append(f"{c['picturesPerRound']:.2f} pictures drawn per round")
    if "columns" in c:
        notes.append(f"{int(c['columns'])} columns")
    return "; ".join(notes)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    context, rows, order = load(argv[1])
    date = context.get("date", "").replace("T", " ")[:16]
    nproc = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    print(f"Measured {date} on {nproc} CPUs ({cpu_model()}), "
          f"{context.get('mhz_per_cpu', '?')} MHz, load average at start {load_average(context)}; Qt offscreen platform, 1000 × 700 pixels; "
          f"median and coefficient of variation over the repetitions.")
    print()
    print("| benchmark | N | median | cv | × peer | × limit | note |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for family, n in order:
        row = rows[(family, n)]
        compared = family.startswith(COMPARED)
        peer = rows.get((PEER, n), {}).get("median") if compared and family != PEER else None
        limit = rows.get((LIMIT, n), {}).get("median") if compared else None
        cv = "—" if row["cv"] is None else f"{row['cv']:.1f} %"
        print(f"| {family} | {'' if n is None else f'{n:,}'.replace(',', ' ')} | {fmt_ms(row['median'])} | {cv} "
              f"| {fmt_ratio(row['median'], peer)} | {fmt_ratio(row['median'], limit)} | {note(family, row)} |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
