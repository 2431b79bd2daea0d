#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz (or those FUZZ_TARGETS names) at once for FUZZ_TIME seconds (default 60),
# each from a seed corpus made of the test data, and prints executions and coverage.
# A finding (crash, leak, timeout, memory blow-up) lands in build-fuzz/findings/<target>/
# and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD:-build-fuzz}
TIME=${FUZZ_TIME:-60}
DATA=tests/data/settings
TARGETS=(${FUZZ_TARGETS:-fuzz_numbers fuzz_inifile fuzz_datafile fuzz_settings fuzz_emf fuzz_printvalues})

seed() {   # seed <target> <name> <bytes...>
  local dir="$BUILD/corpus/$1"
  mkdir -p "$dir"
  printf '%b' "$3" > "$dir/$2"
}

rm -rf "$BUILD/corpus/seed-tmp"
for t in "${TARGETS[@]}"; do mkdir -p "$BUILD/findings/$t"; done
for t in fuzz_numbers fuzz_inifile fuzz_datafile fuzz_settings fuzz_emf fuzz_printvalues; do mkdir -p "$BUILD/corpus/$t"; done
for f in "$DATA"/*.kxs; do cp "$f" "$BUILD/corpus/fuzz_inifile/$(basename "$f")"; done
for f in "$DATA"/*.kxd; do
  # separator ';' and no flags, then the file
  { printf ';\x03'; cat "$f"; } > "$BUILD/corpus/fuzz_datafile/$(basename "$f")"
done
for f in "$DATA"/*.kxs; do
  d="$DATA/$(basename "$f" .kxs).kxd"
  # the settings name their data file d.kxd; a zero byte separates the two files
  { sed 's/^DataFileName=.*/DataFileName=d.kxd\r/' "$f"; printf '\0'; [[ -f "$d" ]] && cat "$d"; } \
    > "$BUILD/corpus/fuzz_settings/$(basename "$f")"
done
# The metafile export reads what the settings loader reads; the print layout what the
# data-file reader reads, with the flags byte and (bit 6) two bytes of cell sizes.
cp "$BUILD/corpus/fuzz_settings/"* "$BUILD/corpus/fuzz_emf/"
for f in "$DATA"/*.kxd; do
  { printf ';\x03'; cat "$f"; } > "$BUILD/corpus/fuzz_printvalues/$(basename "$f")"
  { printf ';\x59\x14\x08'; cat "$f"; } > "$BUILD/corpus/fuzz_printvalues/xy-$(basename "$f")"
done
# Number texts: every cell of the data files, and the numbers of the settings files.
n=0
for text in $(cat "$DATA"/*.kxd | tr ';\r' '\n\n'; grep -h -o '=[-0-9,.eE$x]*$' "$DATA"/*.kxs | tr -d '=\r'); do
  n=$((n + 1))
  printf ',\x0f\x02%s' "$text" > "$BUILD/corpus/fuzz_numbers/seed$n"
done

# Leaks of the font library that Qt loads once are not ours.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
pids=()
for t in "${TARGETS[@]}"; do
  "$BUILD/bin/$t" -max_total_time="$TIME" -rss_limit_mb=2048 -timeout=2 -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$t/" "$BUILD/corpus/$t" > "$BUILD/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!TARGETS[@]}"; do
  if ! wait "${pids[$i]}"; then failed=1; fi
done

printf '%-14s %14s %8s %8s %s\n' target executions cov ft findings
for t in "${TARGETS[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/$t.log" | grep -o '[0-9]*$' || echo '?')
  last=$(grep -E '^#[0-9]+' "$BUILD/$t.log" | grep 'cov:' | tail -1)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")
  found=$(find "$BUILD/findings/$t" -type f | wc -l)
  printf '%-14s %14s %8s %8s %s\n' "$t" "$runs" "${cov:-?}" "${ft:-?}" "$found"
  [[ $found -eq 0 ]] || failed=1
done
exit $failed
