#!/usr/bin/env bash
# Runs every test program of the test build whole, one process each, as a
# debugger or --gtest_repeat runs it: CTest gives every test a process of its
# own, which hides a test that leans on what the ones before it left. Each
# program gets the environment and folder CTest gives its tests. Extra
# arguments go to every program, e.g.
#     scripts/pruebas-enteras.sh --gtest_shuffle --gtest_repeat=3
# TV_PARALELO programs run at once (3 unless set); each program's line says
# how it ended and, when shuffled, with which seeds. TV_COMPILACION names
# another build folder (a Release build, say; build/test unless set): its own
# test programs run, and they start that build's programs, whatever tree they
# were compiled in. A program's output goes to TV_SALIDA/NAME.log and the
# window tests' captures to TV_SALIDA/capturas; without TV_SALIDA, to
# BUILD/enteras and the build's capturas/, as CTest leaves them. Each program
# has TV_LIMITE seconds (1200 unless set): one that runs out is killed and
# counted as failed, so a hang never holds the run.
# Folders given relative are the caller's.
set -uo pipefail
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath "${TV_COMPILACION:-$RAIZ/build/test}")
LIMITE=${TV_LIMITE:-1200}
if [ -n "${TV_SALIDA:-}" ]; then
  mkdir -p "$TV_SALIDA" || exit 2
  SALIDA=$(realpath "$TV_SALIDA")
  export TV_CAPTURAS=$SALIDA/capturas
else
  SALIDA=$BUILD/enteras
fi
mkdir -p "$SALIDA" || exit 2

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$RAIZ/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

corre() {
  local p=$1
  shift
  local log=$SALIDA/$(basename "$p").log inicio=$SECONDS rc=0
  (cd "$BUILD/tests" && timeout --kill-after=10 "$LIMITE" "$p" "$@") >"$log" 2>&1 || rc=$?
  local semillas como
  semillas=$(grep -o 'seed of [0-9]*' "$log" | awk '{print $3}' | tr '\n' ' ')
  case $rc in
    0) como=ok ;;
    124 | 137) como="FAILED (not done within $LIMITE s)" ;;
    *) como="FAILED ($rc)" ;;
  esac
  echo "$(basename "$p"): $como $((SECONDS - inicio)) s${semillas:+, seeds $semillas}"
  echo $rc >"$log.rc"
}

rm -f "$SALIDA"/*.rc
for p in "$BUILD"/bin/test_*; do
  [ -x "$p" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "${TV_PARALELO:-3}" ]; do sleep 1; done
  corre "$p" "$@" &
done
wait
fallos=$(grep -L '^0$' "$SALIDA"/*.rc | wc -l)
[ "$fallos" = 0 ] || echo "$fallos program(s) failed; see $SALIDA"
exit $((fallos > 0))
