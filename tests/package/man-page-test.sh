#!/usr/bin/env bash
# The generated man page renders without a warning, carries the manual's sections and names
# no folder of the machine it was built on.
set -euo pipefail
if ! command -v groff >/dev/null; then
  echo "übersprungen: groff fehlt (Debian-Paket groff-base)"
  exit 77
fi
page="$1"
warnings="$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)"
[[ -z "$warnings" ]] || { echo "$warnings"; exit 1; }
text="$(groff -k -man -Tutf8 "$page" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g')"
for heading in NAME ÜBERSICHT BESCHREIBUNG OPTIONEN MELDUNGEN RÜCKGABEWERT BEISPIELE; do
  grep -q "^$heading" <<<"$text" || { echo "Abschnitt $heading fehlt"; exit 1; }
done
grep -Eq "kurvex +(-|−|‐) +zeichnet" <<<"$text" || { echo "NAME-Zeile fehlt"; exit 1; }
grep -q -- "--first-row-header" <<<"$text" || { echo "Option --first-row-header fehlt"; exit 1; }
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
if grep -qF "$source_dir" "$page"; then
  echo "Die Handbuchseite nennt den Quellordner $source_dir"
  exit 1
fi
