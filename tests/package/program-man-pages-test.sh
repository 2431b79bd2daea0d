#!/usr/bin/env bash
# The man pages of the window programs in folder $1 render without a warning and say what
# the program is, how it is called and which files it uses.
set -euo pipefail
if ! command -v groff >/dev/null; then
  echo "übersprungen: groff fehlt (Debian-Paket groff-base)"
  exit 77
fi
for program in Folgenschau Netzkart NetzkartLite Rahmenschau; do
  page="$1/$program.1"
  [[ -f "$page" ]] || { echo "$page fehlt"; exit 1; }
  warnings="$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)"
  [[ -z "$warnings" ]] || { echo "$program: $warnings"; exit 1; }
  text="$(groff -k -man -Tutf8 "$page" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g')"
  for heading in NAME ÜBERSICHT BESCHREIBUNG DATEIEN; do
    grep -q "^$heading" <<<"$text" || { echo "$program: Abschnitt $heading fehlt"; exit 1; }
  done
  grep -Eq "^ +$program +(-|−|‐) +[a-z]" <<<"$text" || { echo "$program: NAME-Zeile fehlt"; exit 1; }
done
