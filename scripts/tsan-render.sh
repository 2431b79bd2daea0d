#!/usr/bin/env bash
# One large `kurvex render` of the ThreadSanitizer build: a row of 400 000 values is split
# and read in chunks, its positions computed in chunks and its bars painted in bands.
# Usage: tsan-render.sh BUILD_FOLDER (TSAN_OPTIONS as `make tsan` sets them).
set -euo pipefail
build=${1:?build folder}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
awk 'BEGIN { for (i = 0; i < 400000; i++) printf "%s%d", (i ? ";" : ""), (i * 7919) % 1000 - 300; print "" }' \
  > "$dir/werte.kxd"
"$build/bin/kurvex" render "$dir/werte.kxd" --type gtBeams --size 1000x700 -o "$dir/werte.png"
test -s "$dir/werte.png"
echo "kurvex render of 400000 values: no race"
