#!/usr/bin/env bash
# Installs what is missing, builds the release build, prepares a program
# folder and starts a program in it: Tarvel (default), Grupos or Velmora.
set -euo pipefail
cd "$(dirname "$0")"
# The build's jobs: TV_TRABAJOS, else every core.
TRABAJOS="$(./scripts/trabajos.sh)"
RAIZ="$PWD"
PROGRAMA="${1:-Tarvel}"
case "$PROGRAMA" in
  Tarvel|Grupos|Velmora) ;;
  *) echo "Uso: ./run.sh [Tarvel|Grupos|Velmora]" >&2; exit 2 ;;
esac
./scripts/deps.sh

BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$TRABAJOS"

# The program folder: every program takes its current folder at start as the
# place of its tables, configuration, language files and templates.
CARPETA="${TV_CARPETA_PROGRAMA:-$RAIZ/programa}"
./scripts/prepara-carpeta.sh "$CARPETA" "$RAIZ/$BUILD/bin"

# The exchange folder between the programs; they expect it to exist.
mkdir -p "${QTEMP:-$HOME/QTEMP}"

cd "$CARPETA"
exec "./$PROGRAMA"
