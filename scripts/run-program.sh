#!/usr/bin/env bash
# Starts one of the suite's programs from build/bin, or says clearly why it cannot.
set -euo pipefail
program="$1"
bin="$(dirname "$0")/../build/bin/$program"
if [[ ! -x "$bin" ]]; then
  echo "Das Programm '$program' gibt es (noch) nicht. Vorhanden: $(ls "$(dirname "$bin")" 2>/dev/null | grep -v -E '^(test_|bench_)' | tr '\n' ' ')" >&2
  exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != "offscreen" ]]; then
  echo "Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt): '$program' braucht einen Bildschirm, z. B. 'xvfb-run make run'." >&2
  exit 1
fi
exec "$bin"
