#!/usr/bin/env bash
# prepara-carpeta.sh FOLDER BINDIR: lays out a program folder with the three
# programs and the stock files (language files, templates) from resources/.
# Files the user already has there (data, configuration) are left alone.
set -euo pipefail
CARPETA="$1"; BIN="$2"
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$CARPETA" "$CARPETA/Import" "$CARPETA/Export"
for p in Tarvel Grupos Velmora; do
  [ -x "$BIN/$p" ] && ln -sf "$BIN/$p" "$CARPETA/$p"
done
if [ -d "$RAIZ/resources" ]; then
  # -n: never overwrite what the user has changed in the folder. The stock
  # templates are texts here: a tool writes them as tables below.
  for r in "$RAIZ"/resources/*; do
    [ "$(basename "$r")" = plantillas ] && continue
    cp -rn "$r" "$CARPETA/" 2>/dev/null || true
  done
  # The stock copies of the language files (.INI) hold the texts as delivered:
  # they follow the program, while the user's .IDI keeps its edits.
  for i in "$RAIZ"/resources/*.INI; do
    [ -e "$i" ] && cp -f "$i" "$CARPETA/"
  done
fi
# The seed tables of new templates and the stock templates; a template the
# user already has is left as it is.
if [ -x "$BIN/plantillas-base" ]; then
  "$BIN/plantillas-base" "$RAIZ/resources/plantillas" "$CARPETA"
fi
