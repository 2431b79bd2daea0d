#!/usr/bin/env bash
# Builds one of the suite's programs and starts it from build/bin, or says clearly why it cannot.
# Usage: run-program.sh PROGRAM [BUILD_DIR] [JOBS]
set -euo pipefail
program="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
builddir="${2:-$root/build}"
jobs="${3:-$(nproc)}"
# The programs are the executables of the source folders; the command-line tool's target has its own name.
programs="$(grep -rhoP 'add_executable\(\K[A-Za-z_]+' --include=CMakeLists.txt "$root/som" "$root/demos" "$root/tools" \
  | sed 's/^kurvex_cli$/kurvex/' | sort | tr '\n' ' ')"
if [[ " $programs " != *" $program "* ]]; then
  echo "Das Programm '$program' gibt es nicht. Vorhanden: $programs" >&2
  exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != "offscreen" ]]; then
  echo "Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt): '$program' braucht einen Bildschirm, z. B. 'xvfb-run -a make run'." >&2
  exit 1
fi
target="$program"
[[ "$program" == kurvex ]] && target=kurvex_cli
cmake --build "$builddir" -j "$jobs" --target "$target"
exec "$builddir/bin/$program"
