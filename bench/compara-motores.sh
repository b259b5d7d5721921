#!/usr/bin/env bash
# Compares two builds of the generation engine: both must save byte-identical
# timetables for the same school, mode, depth and seed.
#
#   bench/compara-motores.sh BIN_A BIN_B [--rapido] [--grandes] [--escuelas DIR] [--trabajo DIR]
#                            [--solo PATRON] [--tiempos N]
#
# BIN_A and BIN_B are the bin folders of two Release builds (each holding
# generar-bench and escuela-bench), e.g. one of main and one of a branch:
#
#   git worktree add /tmp/base main
#   cp bench/generar-bench.cpp bench/escuela-bench.cpp /tmp/base/bench/   # optional, see below
#   cmake -S /tmp/base -B /tmp/base/build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF
#   cmake --build /tmp/base/build/release --target generar-bench escuela-bench
#   bench/compara-motores.sh /tmp/base/build/release/bin build/release/bin
#
# The schools: synthetic ones (5x6 and 5x7 weeks, with connections and
# teachers still to be chosen; with --grandes also the large real shape of
# escuela-bench --grande: 150 to 300 groups, connections of up to 99 lines,
# and the same shapes, 5x6 and 5x7, at 10 groups),
# written by BIN_A's escuela-bench, or by BIN_B's when A's does not know the
# options, and every .DAT of the real-shaped schools folder (--escuelas; by
# default the shared/schools folder beside the repository, when there is
# one). Every school is placed from scratch (PonerTodas) at depths 2 and 5
# with fixed seeds; when both generar-bench know the options, also with the
# conditions on (--condiciones), without prohibitions and, on schools of 3000
# sessions or fewer, with the advanced search. The other six modes then run
# on the timetable BIN_A placed at depth 2, passed once through a partial run
# of depth 1 so that its sessions are in the order a rebuild gives them (the
# ring a run edits is then the one the options chose), given work when both
# generar-bench know --quita and --marca (every 7th ring taken out for the
# placing modes, marked for MoverMarcadas and MoverEditada). For every case
# the saved files are compared with cmp, and so are the exit status and the
# counts generar-bench prints (a different count of cell tests is only
# reported: a faster search may test fewer cells for the same timetable).
# --rapido takes two synthetic schools, one seed and no real-shaped school;
# --solo only the schools whose name matches PATRON (grep -E).
#
# A base build from before generar-bench's newer options compares what it
# knows; copying this tree's bench/generar-bench.cpp and escuela-bench.cpp
# into the base before building (they are drivers, not the engine) gives it
# every option, when they compile against that engine.
#
# --tiempos N compares no files: it times PonerTodas at depths 2 and 5 on the
# schools, N runs of each build taking turns, and prints a table of the
# medians (groups, lines, sessions, depth, cell tests, ring members tested per
# cell test, seconds and cell tests per second, before and after: for the
# whole run, and for the search alone when generar-bench tells it).
#
# Exit status: 0 all identical, 1 some case differs, 2 bad usage.
set -euo pipefail

uso() {
  sed -n '4,6p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

[ $# -ge 2 ] || uso
A=$(cd "$1" && pwd)
B=$(cd "$2" && pwd)
shift 2
RAPIDO=0
GRANDES=0
SOLO=""
TIEMPOS=0
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
ESCUELAS=""
for d in "$RAIZ/../shared/schools" "$RAIZ/../../shared/schools"; do
  if [ -z "$ESCUELAS" ] && [ -d "$d" ]; then ESCUELAS=$(cd "$d" && pwd); fi
done
TRABAJO=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rapido) RAPIDO=1 ;;
    --grandes) GRANDES=1 ;;
    --escuelas) [ $# -ge 2 ] || uso; ESCUELAS="$2"; shift ;;
    --trabajo) [ $# -ge 2 ] || uso; TRABAJO="$2"; shift ;;
    --solo) [ $# -ge 2 ] || uso; SOLO="$2"; shift ;;
    --tiempos) [ $# -ge 2 ] || uso; TIEMPOS="$2"; shift ;;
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
  "s10-denso:--grupos 10 --profes 14 --semilla 2"
)
# The large real shape (escuela-bench --grande).
GRANDES_LISTA=(
  "g10-5x6:--grande --grupos 10 --profes 4 --horas-dia 6 --horas-grupo 28"
  "g10:--grande --grupos 10 --profes 4"
  "g275:--grande"
  "g275-5x6:--grande --horas-dia 6 --horas-grupo 28"
  "g150-5x6:--grande --grupos 150 --profes 60 --horas-dia 6 --horas-grupo 28"
  "g200-5x6:--grande --grupos 200 --profes 80 --horas-dia 6 --horas-grupo 27 --subgrupos 3 --conexion-max 60"
  "g300:--grande --grupos 300 --profes 100 --semilla 7"
)
SEMILLAS=(1 7)
if [ "$GRANDES" = 1 ]; then SINTETICAS+=("${GRANDES_LISTA[@]}"); fi
if [ "$RAPIDO" = 1 ]; then
  SINTETICAS=("${SINTETICAS[0]}" "${SINTETICAS[3]}")
  SEMILLAS=(1)
  ESCUELAS=""
fi
MODOS_PARCIALES=(PonerNoColocadas PonerEditada PonerDesplazadas MoverNoCondic MoverMarcadas MoverEditada)

elegida() { [ -z "$SOLO" ] || grep -Eq -- "$SOLO" <<<"$1"; }

ESCUELAS_LISTA=()
for s in "${SINTETICAS[@]}"; do
  nombre=${s%%:*}
  elegida "$nombre" || continue
  destino="$TRABAJO/escuelas/$nombre.DAT"
  # shellcheck disable=SC2086
  if ! "$A/escuela-bench" "$destino" ${s#*:} >/dev/null 2>&1; then
    # A's escuela-bench does not know these options: B's writes the school.
    # shellcheck disable=SC2086
    "$B/escuela-bench" "$destino" ${s#*:} >/dev/null
  elif [ -x "$B/escuela-bench" ]; then
    # shellcheck disable=SC2086
    "$B/escuela-bench" "$TRABAJO/escuelas/$nombre.b.DAT" ${s#*:} >/dev/null
    cmp -s "$destino" "$TRABAJO/escuelas/$nombre.b.DAT" ||
      echo "nota: escuela-bench de B escribe otro $nombre.DAT (se usa el de A)"
    rm -f "$TRABAJO/escuelas/$nombre.b.DAT"
  fi
  ESCUELAS_LISTA+=("$destino")
done
if [ -n "$ESCUELAS" ]; then
  for f in "$ESCUELAS"/*.DAT; do
    [ -e "$f" ] && elegida "$(basename "$f" .DAT)" && ESCUELAS_LISTA+=("$f")
  done
fi

# ---- timings ----
if [ "$TIEMPOS" -gt 0 ]; then
  mediana() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
  clave() { grep -a "^$1:" "$2" | head -1 | awk '{print $2}'; }
  echo "| escuela | grupos | lineas | sesiones | prof. | pruebas de celda | miembros/prueba | s A | s B | A/B | pruebas/s A | pruebas/s B | s busq. A | s busq. B | pruebas/s busq. A | pruebas/s busq. B |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
  for entrada in "${ESCUELAS_LISTA[@]}"; do
    for pot in 2 5; do
      ta=() tb=() ba=() bb=()
      for ((k = 0; k < TIEMPOS; ++k)); do
        "$A/generar-bench" "$entrada" --potencia "$pot" --semilla 1 >"$TRABAJO/t.a" 2>/dev/null || true
        "$B/generar-bench" "$entrada" --potencia "$pot" --semilla 1 >"$TRABAJO/t.b" 2>/dev/null || true
        ta+=("$(clave segundos "$TRABAJO/t.a")")
        tb+=("$(clave segundos "$TRABAJO/t.b")")
        # The search alone, when the bench tells it (0 otherwise).
        ba+=("$(clave segundos_busqueda "$TRABAJO/t.a")")
        bb+=("$(clave segundos_busqueda "$TRABAJO/t.b")")
      done
      sa=$(printf '%s\n' "${ta[@]}" | mediana)
      sb=$(printf '%s\n' "${tb[@]}" | mediana)
      qa=$(printf '%s\n' "${ba[@]}" | sed 's/^$/0/' | mediana)
      qb=$(printf '%s\n' "${bb[@]}" | sed 's/^$/0/' | mediana)
      f="$TRABAJO/t.b"
      awk -v n="$(basename "$entrada" .DAT)" -v g="$(clave grupos "$f")" -v l="$(clave lineas "$f")" \
        -v s="$(clave sesiones "$f")" -v p="$pot" -v c="$(clave pruebas_celda "$f")" \
        -v m="$(clave pruebas_miembro "$f")" -v a="$sa" -v b="$sb" -v qa="$qa" -v qb="$qb" \
        'function r(x, y) { return y > 0 ? sprintf("%.0f", x / y) : "-" }
         function t(x) { return x > 0 ? sprintf("%.3f", x) : "-" }
         BEGIN { printf "| %s | %s | %s | %s | %d | %d | %s | %.3f | %.3f | %.1f | %s | %s | %s | %s | %s | %s |\n",
                 n, g, l, s, p, c, (m > 0 && c > 0 ? sprintf("%.2f", m / c) : "-"), a, b, (b > 0 ? a / b : 0),
                 r(c, a), r(c, b), t(qa), t(qb), r(c, qa), r(c, qb) }'
    done
  done
  exit 0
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
# The conditions and the advanced search, when both benches can set them.
CONDICIONES=0
if grep -q -a -- '--condiciones' "$A/generar-bench" && grep -q -a -- '--condiciones' "$B/generar-bench"; then
  CONDICIONES=1
else
  echo "nota: sin --condiciones en ambos generar-bench: solo las condiciones de un programa recien abierto"
fi
trabajo_de() {
  [ "$TRABAJO_PARCIAL" = 1 ] || return 0
  case "$1" in
    PonerNoColocadas | PonerEditada | PonerDesplazadas) echo "--quita 7" ;;
    MoverMarcadas | MoverEditada) echo "--marca 7" ;;
  esac
}

# corre BIN ENTRADA SALIDA MODO POTENCIA SEMILLA [OPCIONES...]: prints the
# exit status and the counts (without the times) on one line.
corre() {
  local rc=0 salida bin=$1 entrada=$2 destino=$3 modo=$4 pot=$5 sem=$6
  shift 6
  # shellcheck disable=SC2046
  salida=$("$bin/generar-bench" "$entrada" --modo "$modo" --potencia "$pot" --semilla "$sem" \
    $(trabajo_de "$modo") "$@" --guardar "$destino" 2>/dev/null) || rc=$?
  printf 'rc=%s %s' "$rc" "$(printf '%s\n' "$salida" |
    grep -v -e '^segundos' -e '^pruebas_por_segundo' -e '^pruebas_miembro' | tr '\n' ' ')"
}

# compara ENTRADA ETIQUETA MODO POTENCIA SEMILLA [OPCIONES...]
compara() {
  local entrada=$1 etiqueta=$2 modo=$3 pot=$4 sem=$5
  shift 5
  local extra=""
  [ $# -gt 0 ] && extra=".$(printf '%s' "$*" | tr -c 'A-Za-z0-9,' '_')"
  local caso="$etiqueta.$modo.p$pot.s$sem$extra"
  local ra rb
  rm -f "$TRABAJO/a/$caso.DAT" "$TRABAJO/b/$caso.DAT"
  ra=$(corre "$A" "$entrada" "$TRABAJO/a/$caso.DAT" "$modo" "$pot" "$sem" "$@")
  rb=$(corre "$B" "$entrada" "$TRABAJO/b/$caso.DAT" "$modo" "$pot" "$sem" "$@")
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
  # The advanced search values every way it finds over the whole timetable:
  # it is compared on schools of 3000 sessions or fewer.
  pequena=0
  n=$("$B/generar-bench" "$entrada" --potencia 1 --semilla 1 2>/dev/null | sed -n 's/^sesiones: //p' || true)
  if [ -n "$n" ] && [ "$n" -le 3000 ]; then pequena=1; fi
  for sem in "${SEMILLAS[@]}"; do
    for pot in 2 5; do
      compara "$entrada" "$etiqueta" PonerTodas "$pot" "$sem"
    done
    if [ "$CONDICIONES" = 1 ]; then
      compara "$entrada" "$etiqueta" PonerTodas 2 "$sem" --condiciones 2,2,2,2,1 --pond-alta A
      compara "$entrada" "$etiqueta" PonerTodas 3 "$sem" --sin-prohibiciones --condiciones 1,1,1,1 --pond-alta P
      [ "$pequena" = 1 ] && compara "$entrada" "$etiqueta" PonerTodas 1 "$sem" --avanzada
    fi
    # The partial modes start from the timetable A placed at depth 2, in the
    # session order a rebuild gives it.
    base="$TRABAJO/a/$etiqueta.PonerTodas.p2.s$sem.DAT"
    [ -e "$base" ] || continue
    colocada="$TRABAJO/escuelas/$etiqueta.s$sem.colocada.DAT"
    "$A/generar-bench" "$base" --modo PonerNoColocadas --potencia 1 --semilla "$sem" --guardar "$colocada" \
      >/dev/null 2>&1 || cp "$base" "$colocada"
    for modo in "${MODOS_PARCIALES[@]}"; do
      for pot in 2 5; do
        compara "$colocada" "$etiqueta" "$modo" "$pot" "$sem"
      done
      if [ "$CONDICIONES" = 1 ]; then
        case "$modo" in
          MoverNoCondic) compara "$colocada" "$etiqueta" "$modo" 2 "$sem" --condiciones 1,1,1,1 ;;
          PonerNoColocadas) [ "$pequena" = 1 ] && compara "$colocada" "$etiqueta" "$modo" 2 "$sem" --avanzada ;;
        esac
      fi
    done
  done
done

echo "casos: $CASOS, distintos: $DISTINTOS, iguales con otras cuentas: $NOTAS"
[ "$DISTINTOS" = 0 ]
