#!/usr/bin/env bash
# Lists the production functions longer than a limit (150 lines by default),
# longest first: lines, file:first line, name. The tests, benches and fuzz
# targets are left out. Lengths are ctags' (universal-ctags): from the line
# of the function's name to its closing brace, comments and blank lines
# included; a lambda counts with the function that holds it.
#
#   scripts/funciones-largas.sh [LIMITE [ARCHIVO...]]
#
# With files given, those are measured instead of the tree's (the structure
# test plants its cases that way); it runs the whole tree's check too.
#
# Exit status: 0 none over the limit, 1 some, 2 no ctags or no files.
set -euo pipefail

LIMITE=${1:-150}
[ $# -gt 0 ] && shift
command -v ctags >/dev/null || { echo "falta ctags (universal-ctags)" >&2; exit 2; }
if [ $# -gt 0 ]; then
  archivos=$(printf '%s\n' "$@")
else
  cd "$(dirname "$0")/.."
  # Outside a git checkout (a copy of the tree), its files as they lie, the
  # build's aside.
  archivos=$( (git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find . \( -name build -o -name .git -o -name CMakeFiles \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print |
      sed 's|^\./||') | grep -v -E '^(tests|bench|fuzz)/')
  [ -n "$archivos" ] || { echo "no se encuentran los archivos del arbol" >&2; exit 2; }
fi

lista=$(printf '%s\n' "$archivos" | tr '\n' '\0' |
  xargs -0 ctags --fields=+ne --c++-kinds=f -o - 2>/dev/null |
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
