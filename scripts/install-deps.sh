#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and the programs need.
# Does nothing when all of them are present.
# --fuzz also installs clang with its libFuzzer runtime for `make fuzz`.
# --bench also installs what only the benchmarks need: the plotting library they compare
# against and GNU time for the peak memory.
# --package also installs lintian, which checks the Debian packages of `make deb-check`.
set -euo pipefail

bench=0
fuzz=0
package=0
for arg in "$@"; do
  case "$arg" in
    --bench) bench=1 ;;
    --fuzz) fuzz=1 ;;
    --package) package=1 ;;
    *) echo "usage: $0 [--bench] [--fuzz] [--package]" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  fonts-liberation2 fonts-dejavu-core
  emf2svg
  poppler-utils
  qt6-translations-l10n qt6-qpa-plugins
  qt6-tools-dev libqt6opengl6-dev designer-qt6
  desktop-file-utils dpkg-dev groff-base
  libcsv-dev
)
if [[ $fuzz -eq 1 ]]; then
  PACKAGES+=(clang libclang-rt-dev)
fi
if [[ $package -eq 1 ]]; then
  PACKAGES+=(lintian)
fi
if [[ $bench -eq 1 ]]; then
  PACKAGES+=(libqcustomplot-dev libqcustomplot2.1-qt6 time)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
else
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
