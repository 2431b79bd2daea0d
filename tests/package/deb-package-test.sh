#!/usr/bin/env bash
# Builds the .deb of the build folder $1 with cpack $2, unpacks it into a temporary root
# and checks what a fresh machine would get; $3 "hardened" when the build has Debian's
# hardening flags (the sanitizer build has not). Exit 77 (skipped) without dpkg-deb.
set -euo pipefail
build="$1"
cpack="$2"
build_flags="${3:-hardened}"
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
deb=("$work"/out/kurvex_*.deb)
deb="${deb[0]}"
[[ -f "$deb" ]] || fail "kein Paket kurvex: $(ls "$work/out")"
designer=("$work"/out/kurvex-designer_*.deb)
designer="${designer[0]}"
[[ -f "$designer" ]] || fail "kein Paket kurvex-designer: $(ls "$work/out")"

dpkg-deb -x "$deb" "$work/root"
help="$("$work/root/usr/bin/kurvex" --help)" || fail "kurvex --help aus dem Paket scheiterte"
grep -q "kurvex render EINGABE" <<<"$help" || fail "kurvex --help zeigt den Aufruf nicht: $help"

for f in usr/bin/Folgenschau usr/bin/Netzkart usr/bin/NetzkartLite usr/bin/Rahmenschau usr/bin/kurvex \
         usr/share/applications/kurvex-folgenschau.desktop usr/share/applications/kurvex-netzkart.desktop \
         usr/share/icons/hicolor/scalable/apps/kurvex-netzkart.svg usr/share/mime/packages/kurvex.xml \
         usr/share/man/man1/kurvex.1.gz usr/share/man/man1/Folgenschau.1.gz usr/share/man/man1/Netzkart.1.gz \
         usr/share/man/man1/NetzkartLite.1.gz usr/share/man/man1/Rahmenschau.1.gz \
         usr/share/doc/kurvex/copyright usr/share/doc/kurvex/changelog.gz \
         usr/share/icons/hicolor/16x16/apps/kurvex-netzkart.png usr/share/icons/hicolor/256x256/apps/kurvex.png \
         usr/share/bash-completion/completions/kurvex; do
  [[ -e "$work/root/$f" ]] || fail "$f fehlt im Paket"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$work/root/usr/share/doc/kurvex/copyright" || fail "copyright ist nicht maschinenlesbar"
grep -qi designer <<<"$(dpkg-deb -c "$deb")" && fail "das Designer-Plugin gehört nicht ins Paket kurvex"

# The plugin lies where Qt 6 looks for Designer plugins, and nothing of the programs with it.
plugin_dir="$(qmake6 -query QT_INSTALL_PLUGINS 2>/dev/null || /usr/lib/qt6/bin/qmake -query QT_INSTALL_PLUGINS)"
designer_files="$(dpkg-deb -c "$designer")"
grep -q " \.${plugin_dir}/designer/libkurvex_designer\.so\$" <<<"$designer_files" \
  || fail "libkurvex_designer.so liegt nicht in ${plugin_dir}/designer: $designer_files"
grep -q '/usr/bin/' <<<"$designer_files" && fail "kurvex-designer enthält Programme"
designer_depends="$(dpkg-deb -f "$designer" Depends)"
grep -q "kurvex (= " <<<"$designer_depends" || fail "kurvex-designer hängt nicht von kurvex ab: $designer_depends"
grep -q "libqt6designer6" <<<"$designer_depends" || fail "kurvex-designer nennt Designers Laufzeit nicht: $designer_depends"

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
# Hardened and without the compiler's comment section.
if [[ "$build_flags" == hardened ]] && command -v readelf >/dev/null; then
  for program in kurvex Netzkart; do
    elf="$work/root/usr/bin/$program"
    grep -q 'BIND_NOW\|FLAGS.*NOW' <<<"$(readelf -d "$elf")" || fail "$program ist nicht mit BIND_NOW gebunden"
    grep -q GNU_RELRO <<<"$(readelf -l "$elf")" || fail "$program hat kein RELRO"
    grep -q 'DYN' <<<"$(readelf -h "$elf")" || fail "$program ist kein PIE"
    grep -q '\.comment' <<<"$(readelf -S "$elf")" && fail "$program hat noch einen .comment-Abschnitt"
    grep -q '__[a-z]*_chk' <<<"$(readelf -s --wide "$elf")" || fail "$program nutzt keine geschützten Funktionen"
  done
fi
echo "ok: $(basename "$deb"), $(basename "$designer"), Depends: $depends"
