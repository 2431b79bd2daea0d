#!/usr/bin/env bash
# Builds the .deb of the build folder $1 with cpack $2, unpacks it into a temporary root
# and checks what a fresh machine would get. Exit 77 (skipped) without dpkg-deb.
set -euo pipefail
build="$1"
cpack="$2"
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "übersprungen: $tool fehlt (Debian-Paket dpkg-dev)"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FEHLER: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack misslang"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "genau ein .deb erwartet: ${debs[*]}"
deb="${debs[0]}"

dpkg-deb -x "$deb" "$work/root"
help="$("$work/root/usr/bin/kurvex" --help)" || fail "kurvex --help aus dem Paket scheiterte"
grep -q "kurvex render EINGABE" <<<"$help" || fail "kurvex --help zeigt den Aufruf nicht: $help"

for f in usr/bin/Folgenschau usr/bin/Netzkart usr/bin/NetzkartLite usr/bin/Rahmenschau usr/bin/kurvex \
         usr/share/applications/kurvex-folgenschau.desktop usr/share/applications/kurvex-netzkart.desktop \
         usr/share/icons/hicolor/scalable/apps/kurvex-netzkart.svg usr/share/mime/packages/kurvex.xml \
         usr/share/man/man1/kurvex.1.gz usr/share/bash-completion/completions/kurvex; do
  [[ -e "$work/root/$f" ]] || fail "$f fehlt im Paket"
done

# The completion loads in bash and completes the verbs.
verbs="$(bash -c 'source "$1"; COMP_WORDS=(kurvex ""); COMP_CWORD=1; _kurvex; echo "${COMPREPLY[*]}"' _ \
         "$work/root/usr/share/bash-completion/completions/kurvex")" || fail "die Bash-Vervollständigung lädt nicht"
[[ "$verbs" == *print-values* ]] || fail "die Bash-Vervollständigung nennt die Befehle nicht: $verbs"

# Programs executable, everything else plain readable files, all owned by root.
while read -r mode owner _ _ _ path; do
  path="${path#./}"
  case "$mode" in
    d*) [[ "$mode" == drwxr-xr-x ]] || fail "Ordner $path hat $mode" ;;
    -*) if [[ "$path" == usr/bin/* ]]; then want=-rwxr-xr-x; else want=-rw-r--r--; fi
        [[ "$mode" == "$want" ]] || fail "$path hat $mode statt $want"
        [[ "$path" == usr/* ]] || fail "$path liegt außerhalb von /usr" ;;
  esac
  [[ "$owner" == root/root ]] || fail "$path gehört $owner"
done < <(dpkg-deb -c "$deb")

depends="$(dpkg-deb -f "$deb" Depends)"
for p in libqt6widgets6 libqt6printsupport6 libqt6svg6 qt6-qpa-plugins qt6-translations-l10n fonts-liberation2; do
  grep -q "$p" <<<"$depends" || fail "Depends nennt $p nicht: $depends"
done
echo "ok: $(basename "$deb"), Depends: $depends"
