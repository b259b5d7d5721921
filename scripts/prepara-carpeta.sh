#!/usr/bin/env bash
# prepara-carpeta.sh FOLDER BINDIR: lays out a program folder with the three
# programs and the stock files (language files, templates) from resources/.
# Files the user already has there (data, configuration) are left alone.
set -euo pipefail
CARPETA="$1"; BIN="$2"
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$CARPETA" "$CARPETA/Import" "$CARPETA/Export" "$CARPETA/plantillas/general"
for p in Tarvel Grupos Velmora; do
  [ -x "$BIN/$p" ] && ln -sf "$BIN/$p" "$CARPETA/$p"
done
if [ -d "$RAIZ/resources" ]; then
  # -n: never overwrite what the user has changed in the folder
  cp -rn "$RAIZ/resources/." "$CARPETA/" 2>/dev/null || true
  # The stock copies of the language files (.INI) hold the texts as delivered:
  # they follow the program, while the user's .IDI keeps its edits.
  for i in "$RAIZ"/resources/*.INI; do
    [ -e "$i" ] && cp -f "$i" "$CARPETA/"
  done
fi
