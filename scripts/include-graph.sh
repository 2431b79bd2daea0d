#!/bin/bash
# Prints the folder -> folder edges of the #include "..." lines below the given folders
# (default: the chart's layers), with the number of includes behind each edge, and marks
# an edge that runs against the layer order model < view < dialogs < io < widgets.
# Usage: scripts/include-graph.sh [FOLDER...]   (run from the repository's root)
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(chart/model chart/view chart/dialogs chart/io chart/widgets)
rank() {
    case "$1" in
    chart/model) echo 1 ;; chart/view) echo 2 ;; chart/dialogs) echo 3 ;;
    chart/io) echo 4 ;; chart/widgets) echo 5 ;; *) echo 0 ;;
    esac
}
for folder in "${folders[@]}"; do
    grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$folder" --include='*.h' --include='*.cpp' || true
done | sed -E 's|^([^:]*)/[^/:]*:.*"([^"]*)/[^/"]*"$|\1 \2|; t; d' | awk '$1 != $2' | sort | uniq -c |
while read -r count from to; do
    mark=""
    rf=$(rank "$from"); rt=$(rank "$to")
    if [ "$rf" -gt 0 ] && [ "$rt" -gt 0 ] && [ "$rt" -gt "$rf" ]; then mark="   UPWARD"; fi
    printf '%-16s -> %-16s %4d%s\n' "$from" "$to" "$count" "$mark"
done
