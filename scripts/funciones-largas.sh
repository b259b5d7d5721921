#!/usr/bin/env bash
# Lists the production functions longer than a limit (150 lines by default),
# longest first: lines, file:first line, name. The tests, benches and fuzz
# targets are left out. Lengths are ctags' (universal-ctags): from the line
# of the function's name to its closing brace, comments and blank lines
# included; a lambda counts with the function that holds it.
#
#   scripts/funciones-largas.sh [LIMITE]
#
# Exit status: 0 none over the limit, 1 some, 2 no ctags.
set -euo pipefail

LIMITE=${1:-150}
command -v ctags >/dev/null || { echo "falta ctags (universal-ctags)" >&2; exit 2; }
cd "$(dirname "$0")/.."

lista=$(git ls-files '*.cpp' '*.h' | grep -v -E '^(tests|bench|fuzz)/' |
  xargs ctags --fields=+ne --c++-kinds=f -o - 2>/dev/null |
  awk -F'\t' -v limite="$LIMITE" '{
      ini = 0; fin = 0
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^line:/) ini = substr($i, 6)
        if ($i ~ /^end:/) fin = substr($i, 5)
      }
      n = fin - ini + 1
      if (ini > 0 && fin > 0 && n > limite) print n, $2 ":" ini, $1
    }' | sort -k1,1nr -k2,2 | awk '!visto[$2]++')
if [ -z "$lista" ]; then
  echo "ninguna funcion de mas de $LIMITE lineas"
  exit 0
fi
printf '%s\n' "$lista"
echo "funciones de mas de $LIMITE lineas: $(printf '%s\n' "$lista" | wc -l)"
exit 1
