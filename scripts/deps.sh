#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test and run.
# Only what is missing is installed; the package lists are refreshed when a
# package cannot be found.
set -euo pipefail

PAQUETES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n
  libcurl4-openssl-dev libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-dbf python3-pyftpdlib universal-ctags
  fonts-dejavu-core fonts-liberation2 poppler-utils
)
if [ "${TV_CON_XVFB:-0}" = "1" ]; then PAQUETES+=(xvfb x11-apps imagemagick); fi
if [ "${TV_CON_FORMATO:-0}" = "1" ]; then PAQUETES+=(clang-format); fi

faltan=()
for p in "${PAQUETES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltan+=("$p")
  fi
done
[ ${#faltan[@]} -eq 0 ] && exit 0

echo "Instalando: ${faltan[*]}"
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get install -y -q "${faltan[@]}"; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${faltan[@]}"
fi
