#!/usr/bin/env bash
# Every launcher passes desktop-file-validate (hints allowed). Exit 77 when it is missing.
set -uo pipefail
if ! command -v desktop-file-validate >/dev/null; then
  echo "übersprungen: desktop-file-validate fehlt (Debian-Paket desktop-file-utils)"
  exit 77
fi
rc=0
for f in "$1"/*.desktop; do
  desktop-file-validate "$f" || rc=1
  grep -q '^Categories=Education;Science;$' "$f" || { echo "$f: Kategorien fehlen"; rc=1; }
done
exit $rc
