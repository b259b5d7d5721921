#!/usr/bin/env bash
# Compares two builds of the generation engine: both must save byte-identical
# timetables for the same school, mode, depth and seed.
#
#   bench/compara-motores.sh BIN_A BIN_B [--rapido] [--escuelas DIR] [--trabajo DIR]
#
# BIN_A and BIN_B are the bin folders of two Release builds (each holding
# generar-bench and escuela-bench), e.g. one of main and one of a branch:
#
#   git worktree add /tmp/base main
#   cmake -S /tmp/base -B /tmp/base/build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF
#   cmake --build /tmp/base/build/release --target generar-bench escuela-bench
#   bench/compara-motores.sh /tmp/base/build/release/bin build/release/bin
#
# The schools: synthetic ones written by BIN_A's escuela-bench (5x6 and 5x7
# weeks, with connections and teachers still to be chosen) and every .DAT of
# the real-shaped schools folder (--escuelas; by default the shared/schools
# folder beside the repository, when there is one). Every school is placed
# from scratch (PonerTodas) at depths 2 and 5 with fixed seeds; the other six
# modes then run on the timetable BIN_A placed at depth 2, so both engines
# start from the same file, given work when both generar-bench know --quita
# and --marca (every 7th ring taken out for the placing modes, marked for
# MoverMarcadas and MoverEditada). For every case the saved files are compared with
# cmp, and so are the exit status and the counts generar-bench prints (a
# different count of cell tests is only reported: a faster search may test
# fewer cells for the same timetable). --rapido takes two synthetic schools,
# one seed and no real-shaped school.
#
# Exit status: 0 all identical, 1 some case differs, 2 bad usage.
set -euo pipefail

uso() {
  sed -n '4,5p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

[ $# -ge 2 ] || uso
A=$(cd "$1" && pwd)
B=$(cd "$2" && pwd)
shift 2
RAPIDO=0
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
ESCUELAS=""
for d in "$RAIZ/../shared/schools" "$RAIZ/../../shared/schools"; do
  if [ -z "$ESCUELAS" ] && [ -d "$d" ]; then ESCUELAS=$(cd "$d" && pwd); fi
done
TRABAJO=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rapido) RAPIDO=1 ;;
    --escuelas) [ $# -ge 2 ] || uso; ESCUELAS="$2"; shift ;;
    --trabajo) [ $# -ge 2 ] || uso; TRABAJO="$2"; shift ;;
    *) uso ;;
  esac
  shift
done
for bin in "$A" "$B"; do
  for p in generar-bench escuela-bench; do
    [ -x "$bin/$p" ] || { echo "falta $bin/$p" >&2; exit 2; }
  done
done
if [ -z "$TRABAJO" ]; then
  TRABAJO=$(mktemp -d)
  trap 'rm -rf "$TRABAJO"' EXIT
fi
mkdir -p "$TRABAJO/escuelas" "$TRABAJO/a" "$TRABAJO/b"

# name: escuela-bench options
SINTETICAS=(
  "s5x6-peque:--grupos 6 --profes 14 --conexiones 2 --indeterminados 2 --semilla 11"
  "s5x6:--semilla 20240611"
  "s5x6-partidas:--grupos 20 --profes 44 --partidas 0.6 --conexiones 10 --indeterminados 8 --semilla 5"
  "s5x7:--horas-dia 7 --grupos 24 --profes 52 --conexiones 6 --indeterminados 4 --semilla 3"
  "s5x7-grande:--horas-dia 7 --horas-grupo 28 --grupos 48 --profes 104 --conexiones 14 --indeterminados 10 --semilla 9"
)
SEMILLAS=(1 7)
if [ "$RAPIDO" = 1 ]; then
  SINTETICAS=("${SINTETICAS[0]}" "${SINTETICAS[3]}")
  SEMILLAS=(1)
  ESCUELAS=""
fi
MODOS_PARCIALES=(PonerNoColocadas PonerEditada PonerDesplazadas MoverNoCondic MoverMarcadas MoverEditada)

ESCUELAS_LISTA=()
for s in "${SINTETICAS[@]}"; do
  nombre=${s%%:*}
  # shellcheck disable=SC2086
  "$A/escuela-bench" "$TRABAJO/escuelas/$nombre.DAT" ${s#*:} >/dev/null
  if [ -x "$B/escuela-bench" ]; then
    # shellcheck disable=SC2086
    "$B/escuela-bench" "$TRABAJO/escuelas/$nombre.b.DAT" ${s#*:} >/dev/null
    cmp -s "$TRABAJO/escuelas/$nombre.DAT" "$TRABAJO/escuelas/$nombre.b.DAT" ||
      echo "nota: escuela-bench de B escribe otro $nombre.DAT (se usa el de A)"
    rm -f "$TRABAJO/escuelas/$nombre.b.DAT"
  fi
  ESCUELAS_LISTA+=("$TRABAJO/escuelas/$nombre.DAT")
done
if [ -n "$ESCUELAS" ]; then
  for f in "$ESCUELAS"/*.DAT; do
    [ -e "$f" ] && ESCUELAS_LISTA+=("$f")
  done
fi

CASOS=0
DISTINTOS=0
NOTAS=0

# Work for the partial modes, when both benches can prepare it.
TRABAJO_PARCIAL=0
if grep -q -a -- '--quita' "$A/generar-bench" && grep -q -a -- '--quita' "$B/generar-bench"; then
  TRABAJO_PARCIAL=1
else
  echo "nota: sin --quita/--marca en ambos generar-bench: los modos parciales corren sin trabajo preparado"
fi
trabajo_de() {
  [ "$TRABAJO_PARCIAL" = 1 ] || return 0
  case "$1" in
    PonerNoColocadas | PonerEditada | PonerDesplazadas) echo "--quita 7" ;;
    MoverMarcadas | MoverEditada) echo "--marca 7" ;;
  esac
}

# corre BIN ENTRADA SALIDA MODO POTENCIA SEMILLA: prints the exit status and
# the counts (without the times) on one line.
corre() {
  local rc=0 salida
  # shellcheck disable=SC2046
  salida=$("$1/generar-bench" "$2" --modo "$4" --potencia "$5" --semilla "$6" $(trabajo_de "$4") \
    --guardar "$3" 2>/dev/null) || rc=$?
  printf 'rc=%s %s' "$rc" "$(printf '%s\n' "$salida" | grep -v -e '^segundos' -e '^pruebas_por_segundo' | tr '\n' ' ')"
}

# compara ENTRADA ETIQUETA MODO POTENCIA SEMILLA
compara() {
  local entrada=$1 etiqueta=$2 modo=$3 pot=$4 sem=$5
  local caso="$etiqueta.$modo.p$pot.s$sem"
  local ra rb
  rm -f "$TRABAJO/a/$caso.DAT" "$TRABAJO/b/$caso.DAT"
  ra=$(corre "$A" "$entrada" "$TRABAJO/a/$caso.DAT" "$modo" "$pot" "$sem")
  rb=$(corre "$B" "$entrada" "$TRABAJO/b/$caso.DAT" "$modo" "$pot" "$sem")
  CASOS=$((CASOS + 1))
  local igual=1
  if [ -e "$TRABAJO/a/$caso.DAT" ] || [ -e "$TRABAJO/b/$caso.DAT" ]; then
    cmp -s "$TRABAJO/a/$caso.DAT" "$TRABAJO/b/$caso.DAT" || igual=0
  fi
  local sa=${ra%% *} sb=${rb%% *}
  [ "$sa" = "$sb" ] || igual=0
  if [ "$igual" = 0 ]; then
    DISTINTOS=$((DISTINTOS + 1))
    echo "DISTINTO $caso"
    echo "  A: $ra"
    echo "  B: $rb"
  elif [ "$ra" != "$rb" ]; then
    NOTAS=$((NOTAS + 1))
    echo "igual    $caso (otras cuentas)"
    echo "  A: $ra"
    echo "  B: $rb"
  else
    echo "igual    $caso  ${ra#rc=* }"
  fi
}

for entrada in "${ESCUELAS_LISTA[@]}"; do
  etiqueta=$(basename "$entrada" .DAT)
  for sem in "${SEMILLAS[@]}"; do
    for pot in 2 5; do
      compara "$entrada" "$etiqueta" PonerTodas "$pot" "$sem"
    done
    # The partial modes start from the timetable A placed at depth 2.
    base="$TRABAJO/a/$etiqueta.PonerTodas.p2.s$sem.DAT"
    [ -e "$base" ] || continue
    cp "$base" "$TRABAJO/escuelas/$etiqueta.s$sem.colocada.DAT"
    for modo in "${MODOS_PARCIALES[@]}"; do
      for pot in 2 5; do
        compara "$TRABAJO/escuelas/$etiqueta.s$sem.colocada.DAT" "$etiqueta" "$modo" "$pot" "$sem"
      done
    done
  done
done

echo "casos: $CASOS, distintos: $DISTINTOS, iguales con otras cuentas: $NOTAS"
[ "$DISTINTOS" = 0 ]
