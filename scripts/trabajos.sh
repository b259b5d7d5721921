#!/usr/bin/env bash
# How many jobs the build (and the test run) may use: TV_TRABAJOS when set,
# else every core (nproc).
set -euo pipefail
if [ -z "${TV_TRABAJOS:-}" ]; then
  nproc
elif [[ "$TV_TRABAJOS" =~ ^[1-9][0-9]*$ ]]; then
  echo "$TV_TRABAJOS"
else
  echo "TV_TRABAJOS debe ser un número de trabajos mayor que 0 (es \"$TV_TRABAJOS\")." >&2
  exit 2
fi
