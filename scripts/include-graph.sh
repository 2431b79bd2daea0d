#!/bin/bash
# Prints the folder -> folder edges of the #include "..." lines below the given folders
# (default: the chart's layers), with the number of includes behind each edge, and marks
# an edge that runs against the layer order model < view < dialogs < io < widgets.
# With --check it prints only what is wrong (an upward edge, or an include that climbs
# out of its folder with "../", which the build's include roots cannot see) and fails then.
# Usage: scripts/include-graph.sh [--check] [FOLDER...]   (from any folder of the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
if [ "${1:-}" = "--check" ]; then
    check=true
    shift
fi
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(chart/model chart/view chart/dialogs chart/io chart/widgets)
rank() {
    case "$1" in
    chart/model) echo 1 ;; chart/view) echo 2 ;; chart/dialogs) echo 3 ;;
    chart/io) echo 4 ;; chart/widgets) echo 5 ;; *) echo 0 ;;
    esac
}
includes() {
    for folder in "${folders[@]}"; do
        grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$folder" --include='*.h' --include='*.cpp' || true
    done
}
failed=0
if $check; then
    climbing=$(includes | grep -F '"../' || true)
    if [ -n "$climbing" ]; then
        echo "$climbing" | sed 's/^/climbs out of its folder: /'
        failed=1
    fi
fi
edges=$(includes | sed -E 's|^([^:]*)/[^/:]*:.*"([^"]*)/[^/"]*"$|\1 \2|; t; d' | awk '$1 != $2' | sort | uniq -c)
while read -r count from to; do
    [ -z "${count:-}" ] && continue
    mark=""
    rf=$(rank "$from"); rt=$(rank "$to")
    if [ "$rf" -gt 0 ] && [ "$rt" -gt 0 ] && [ "$rt" -gt "$rf" ]; then
        mark="   UPWARD"
        failed=1
    fi
    if ! $check || [ -n "$mark" ]; then
        printf '%-16s -> %-16s %4d%s\n' "$from" "$to" "$count" "$mark"
    fi
done <<< "$edges"
if $check; then
    exit $failed
fi
