#!/usr/bin/env bash
# Counts the instructions two builds of the generation engine execute on the
# same schools: a figure that does not depend on the load of the machine, as
# the seconds of generar-bench do.
#
#   bench/instrucciones-motores.sh BIN_A BIN_B [--potencias "2 5"] [--semilla S] [--perfil N] FILE.DAT...
#
# BIN_A and BIN_B are the bin folders of two Release builds holding
# generar-bench (BIN_A may be "-": then only B is counted). Each school is
# placed from scratch (PonerTodas) at every depth of --potencias (2 and 5 by
# default) with seed --semilla (1), under valgrind's callgrind, counting only
# inside GeneraHorario (reading and saving the file are left out). The table
# gives the cell tests, the instructions of each build, A/B, and the
# instructions per cell test. --perfil N also prints the N functions of B
# with the most instructions of their own for every case (callgrind_annotate).
#
# Under callgrind a run is some 50 times slower than without it.
#
# Exit status: 0 done, 2 bad usage or no valgrind.
set -euo pipefail

uso() {
  sed -n '5,6p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

[ $# -ge 3 ] || uso
A=""
if [ "$1" != "-" ]; then A=$(cd "$1" && pwd); fi
B=$(cd "$2" && pwd)
shift 2
POTENCIAS="2 5"
SEMILLA=1
PERFIL=0
ESCUELAS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --potencias) [ $# -ge 2 ] || uso; POTENCIAS="$2"; shift ;;
    --semilla) [ $# -ge 2 ] || uso; SEMILLA="$2"; shift ;;
    --perfil) [ $# -ge 2 ] || uso; PERFIL="$2"; shift ;;
    -*) uso ;;
    *) ESCUELAS+=("$1") ;;
  esac
  shift
done
[ ${#ESCUELAS[@]} -gt 0 ] || uso
command -v valgrind >/dev/null || { echo "falta valgrind" >&2; exit 2; }
for bin in $A $B; do
  [ -x "$bin/generar-bench" ] || { echo "falta $bin/generar-bench" >&2; exit 2; }
done

TRABAJO=$(mktemp -d)
trap 'rm -rf "$TRABAJO"' EXIT

# cuenta BIN FILE DEPTH OUT: runs under callgrind; OUT.txt gets the counts
# generar-bench prints, OUT the profile.
cuenta() {
  valgrind --tool=callgrind --callgrind-out-file="$4" --toggle-collect='*GeneraHorario*' \
    "$1/generar-bench" "$2" --potencia "$3" --semilla "$SEMILLA" >"$4.txt" 2>/dev/null || true
}
clave() { grep -a "^$1:" "$2" | head -1 | awk '{print $2}'; }
instrucciones() { grep -a '^summary:' "$1" 2>/dev/null | awk '{print $2}'; }

echo "| escuela | grupos | lineas | sesiones | prof. | pruebas de celda | instr. A | instr. B | A/B | instr./prueba A | instr./prueba B |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
PERFILES=()
for entrada in "${ESCUELAS[@]}"; do
  nombre=$(basename "$entrada" .DAT)
  for pot in $POTENCIAS; do
    ia=0
    if [ -n "$A" ]; then
      cuenta "$A" "$entrada" "$pot" "$TRABAJO/a"
      ia=$(instrucciones "$TRABAJO/a")
    fi
    cuenta "$B" "$entrada" "$pot" "$TRABAJO/b"
    ib=$(instrucciones "$TRABAJO/b")
    f="$TRABAJO/b.txt"
    awk -v n="$nombre" -v g="$(clave grupos "$f")" -v l="$(clave lineas "$f")" -v s="$(clave sesiones "$f")" \
      -v p="$pot" -v c="$(clave pruebas_celda "$f")" -v a="${ia:-0}" -v b="${ib:-0}" \
      'function f(x, d) { return x > 0 ? sprintf("%." d "f", x) : "-" }
       BEGIN { printf "| %s | %s | %s | %s | %d | %d | %s | %s | %s | %s | %s |\n", n, g, l, s, p, c, f(a, 0), f(b, 0),
               f(b > 0 ? a / b : 0, 2), f(c > 0 ? a / c : 0, 0), f(c > 0 ? b / c : 0, 0) }'
    if [ "$PERFIL" -gt 0 ]; then
      PERFILES+=("== $nombre, potencia $pot (B)")
      # awk reads the whole report and keeps the first lines itself: a reader
      # that stops early would end the script through pipefail.
      PERFILES+=("$(callgrind_annotate "$TRABAJO/b" 2>/dev/null |
        awk -v n="$PERFIL" '/^-+$/ {r++; next} r == 6 && NF && k++ < n' |
        sed -e 's/ \[[^]]*\]$//' -e 's/???://' | cut -c1-160)")
    fi
  done
done
for p in "${PERFILES[@]}"; do printf '%s\n' "$p"; done
