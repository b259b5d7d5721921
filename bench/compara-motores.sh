#!/usr/bin/env bash
# Compares two builds of the timetable engine on the same schools for fixed
# seeds: the engine of a base commit (today's, before a change) and the engine
# of this working tree. Every case is run by both builds with the same
# generar-bench options and the saved data files must be byte-identical (cmp);
# what the runs print must match too, timings aside.
#
#   bench/compara-motores.sh [--base COMMIT] [--escuelas DIR] [--trabajo DIR]
#                            [--rapido] [--solo PATRON] [--tiempos N]
#
#   --base COMMIT   the engine to compare with (default: the merge base of
#                   HEAD and main)
#   --escuelas DIR  the real-shaped schools (default: ../shared/schools next to
#                   the repository, else /work/shared/schools); missing: skipped
#   --trabajo DIR   where the builds, schools and saved files go
#                   (default: /tmp/compara-motores)
#   --rapido        fewer cases: depth 2 and 5, one seed, no advanced search
#   --solo PATRON   only the schools whose name matches (grep -E)
#   --tiempos N     instead of comparing, time PonerTodas at depth 2 and 5 on
#                   the timing schools, N runs per build alternating, and print
#                   a before/after table of the medians
#
# Both builds are Release. The base is built in a temporary worktree with this
# tree's bench/escuela-bench.cpp and bench/generar-bench.cpp (the drivers, not
# the engine), so that both take the same options; the schools are written by
# this tree's escuela-bench. Exit status 1 when a case differs.
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BASE=""
ESCUELAS=""
TRABAJO=/tmp/compara-motores
RAPIDO=0
SOLO=""
TIEMPOS=0
while [ $# -gt 0 ]; do
    case "$1" in
    --base) BASE=$2; shift 2 ;;
    --escuelas) ESCUELAS=$2; shift 2 ;;
    --trabajo) TRABAJO=$2; shift 2 ;;
    --rapido) RAPIDO=1; shift ;;
    --solo) SOLO=$2; shift 2 ;;
    --tiempos) TIEMPOS=$2; shift 2 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done
[ -n "$BASE" ] || BASE=$(git -C "$RAIZ" merge-base HEAD main)
BASE=$(git -C "$RAIZ" rev-parse --short "$BASE")
if [ -z "$ESCUELAS" ]; then
    for d in "$RAIZ/../shared/schools" /work/shared/schools; do
        if [ -d "$d" ]; then ESCUELAS=$d; break; fi
    done
fi
mkdir -p "$TRABAJO"
TRABAJO=$(cd "$TRABAJO" && pwd)

# ---- the two builds ----
compila() { # DIR
    cmake -S "$1" -B "$1/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF >/dev/null
    cmake --build "$1/build/release" --target generar-bench escuela-bench >/dev/null
}
ARBOL_BASE="$TRABAJO/base-$BASE"
if [ ! -d "$ARBOL_BASE" ]; then
    git -C "$RAIZ" worktree add --detach "$ARBOL_BASE" "$BASE" >/dev/null 2>&1
fi
cp "$RAIZ/bench/generar-bench.cpp" "$RAIZ/bench/escuela-bench.cpp" "$ARBOL_BASE/bench/"
echo "compilando $BASE (base) y el arbol de trabajo..." >&2
compila "$ARBOL_BASE"
compila "$RAIZ"
ANTES="$ARBOL_BASE/build/release/bin/generar-bench"
DESPUES="$RAIZ/build/release/bin/generar-bench"
ESCUELA="$RAIZ/build/release/bin/escuela-bench"

# ---- the schools ----
# name|escuela-bench options (synthetic) or name|@file (real-shaped)
ESC="$TRABAJO/escuelas"
mkdir -p "$ESC"
LISTA=(
    "g275|--grande"
    "g275-5x6|--grande --horas-dia 6 --horas-grupo 28"
    "g150-5x6|--grande --grupos 150 --profes 60 --horas-dia 6 --horas-grupo 28"
    "g300|--grande --grupos 300 --profes 100 --semilla 7"
    "g200-5x6|--grande --grupos 200 --profes 80 --horas-dia 6 --horas-grupo 27 --subgrupos 3 --conexion-max 60"
    "s10|--grupos 10 --profes 14 --semilla 2"
    "s30|"
    "s30-7h|--horas-dia 7"
    "s60|--grupos 60 --profes 130 --semilla 5"
)
if [ -n "$ESCUELAS" ]; then
    for f in "$ESCUELAS"/*.DAT; do
        [ -e "$f" ] && LISTA+=("$(basename "$f" .DAT)|@$f")
    done
fi
declare -A ARCHIVO
for e in "${LISTA[@]}"; do
    nombre=${e%%|*}
    opciones=${e#*|}
    if [ -n "$SOLO" ] && ! grep -Eq "$SOLO" <<<"$nombre"; then continue; fi
    if [ "${opciones:0:1}" = "@" ]; then
        ARCHIVO[$nombre]=${opciones:1}
    else
        # shellcheck disable=SC2086
        "$ESCUELA" "$ESC/$nombre.DAT" $opciones >/dev/null
        ARCHIVO[$nombre]="$ESC/$nombre.DAT"
    fi
done
NOMBRES=$(printf '%s\n' "${!ARCHIVO[@]}" | sort)

# What a run prints, without its timings.
sin_tiempos() { grep -av -e '^segundos:' -e '^pruebas_por_segundo:' "$1" || true; }

# ---- timings ----
if [ "$TIEMPOS" -gt 0 ]; then
    mediana() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
    clave() { grep -a "^$1:" "$2" | head -1 | awk '{print $2}'; }
    echo "| escuela | grupos | lineas | sesiones | prof. | pruebas de celda | s antes | s despues | x | pruebas/s antes | pruebas/s despues |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
    for nombre in $NOMBRES; do
        for p in 2 5; do
            ta=() td=()
            for ((k = 0; k < TIEMPOS; ++k)); do
                "$ANTES" "${ARCHIVO[$nombre]}" --potencia $p --semilla 1 >"$TRABAJO/t.antes" 2>/dev/null || true
                "$DESPUES" "${ARCHIVO[$nombre]}" --potencia $p --semilla 1 >"$TRABAJO/t.despues" 2>/dev/null || true
                ta+=("$(clave segundos "$TRABAJO/t.antes")")
                td+=("$(clave segundos "$TRABAJO/t.despues")")
            done
            sa=$(printf '%s\n' "${ta[@]}" | mediana)
            sd=$(printf '%s\n' "${td[@]}" | mediana)
            f="$TRABAJO/t.despues"
            pruebas=$(clave pruebas_celda "$f")
            awk -v n="$nombre" -v g="$(clave grupos "$f")" -v l="$(clave lineas "$f")" -v s="$(clave sesiones "$f")" \
                -v p="$p" -v c="$pruebas" -v a="$sa" -v d="$sd" 'BEGIN {
                    printf "| %s | %s | %s | %s | %d | %d | %.3f | %.3f | %.1f | %.0f | %.0f |\n",
                        n, g, l, s, p, c, a, d, (d > 0 ? a / d : 0), (a > 0 ? c / a : 0), (d > 0 ? c / d : 0) }'
        done
    done
    exit 0
fi

# ---- the cases ----
# label|mode input (todo: the school; solucion: its timetable)|generar-bench options
CASOS=(
    "p2|todo|--potencia 2 --semilla 1"
    "p5|todo|--potencia 5 --semilla 1"
)
if [ "$RAPIDO" = 0 ]; then
    CASOS+=(
        "p3-s2|todo|--potencia 3 --semilla 2"
        "p2-condiciones|todo|--potencia 2 --semilla 3 --condiciones 2,2,2,2,1 --pond-alta A"
        "p2-sinprohib|todo|--potencia 2 --semilla 4 --sin-prohibiciones --condiciones 1,1,1,1 --pond-alta P"
        "p1-avanzada|todo|--potencia 1 --semilla 5 --avanzada"
        "noColocadas|solucion|--modo PonerNoColocadas --potencia 3 --semilla 6 --quitar 0.1"
        "desplazadas|solucion|--modo PonerDesplazadas --potencia 3 --semilla 7 --quitar 0.05"
        "editada|solucion|--modo PonerEditada --potencia 3 --semilla 8 --quitar 0.02 --editada"
        "noCondic|solucion|--modo MoverNoCondic --potencia 2 --semilla 9 --condiciones 1,1,1,1"
        "marcadas|solucion|--modo MoverMarcadas --potencia 2 --semilla 10 --marcar 0.05"
        "moverEditada|solucion|--modo MoverEditada --potencia 3 --semilla 11 --editada"
        "noColocadas-avanzada|solucion|--modo PonerNoColocadas --potencia 2 --semilla 12 --quitar 0.02 --avanzada"
    )
fi

SAL="$TRABAJO/salidas"
mkdir -p "$SAL"
fallos=0
casos=0
for nombre in $NOMBRES; do
    todo=${ARCHIVO[$nombre]}
    # A timetable to work on: depth 2 from the base, passed once through a
    # partial run so that its sessions are in the order a rebuild gives them
    # (the ring indices the options pick then stay the same in the run).
    sol="$SAL/$nombre.solucion.DAT"
    if [ ! -e "$sol" ]; then
        "$ANTES" "$todo" --potencia 2 --semilla 1 --guardar "$SAL/$nombre.p2.DAT" >/dev/null 2>&1 || true
        "$ANTES" "$SAL/$nombre.p2.DAT" --modo PonerNoColocadas --potencia 1 --semilla 1 --guardar "$sol" \
            >/dev/null 2>&1 || true
    fi
    for c in "${CASOS[@]}"; do
        etiqueta=${c%%|*}
        resto=${c#*|}
        entrada=${resto%%|*}
        opciones=${resto#*|}
        archivo=$todo
        [ "$entrada" = solucion ] && archivo=$sol
        [ -e "$archivo" ] || continue
        a="$SAL/$nombre.$etiqueta.antes"
        d="$SAL/$nombre.$etiqueta.despues"
        # shellcheck disable=SC2086
        ra=0; "$ANTES" "$archivo" $opciones --guardar "$a.DAT" >"$a.txt" 2>"$a.err" || ra=$?
        # shellcheck disable=SC2086
        rd=0; "$DESPUES" "$archivo" $opciones --guardar "$d.DAT" >"$d.txt" 2>"$d.err" || rd=$?
        casos=$((casos + 1))
        estado=igual
        if [ "$ra" != "$rd" ]; then
            estado="salida $ra / $rd"
        elif [ -e "$a.DAT" ] || [ -e "$d.DAT" ]; then
            cmp -s "$a.DAT" "$d.DAT" || estado="archivos distintos"
        fi
        if [ "$estado" = igual ]; then
            cmp -s <(sin_tiempos "$a.txt") <(sin_tiempos "$d.txt") || estado="cuentas distintas"
            cmp -s "$a.err" "$d.err" || estado="mensajes distintos"
        fi
        sa=$(grep -a '^segundos:' "$a.txt" | awk '{print $2}')
        sd=$(grep -a '^segundos:' "$d.txt" | awk '{print $2}')
        printf '%-22s %-22s %-10s %8s s %8s s\n' "$nombre" "$etiqueta" "$estado" "${sa:--}" "${sd:--}"
        [ "$estado" = igual ] || fallos=$((fallos + 1))
    done
done
echo "$casos casos, $fallos distintos (base $BASE)"
[ "$fallos" = 0 ]
