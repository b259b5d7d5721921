#!/bin/sh
# Runs a replay (its program and arguments) with a TMPDIR of its own, and
# fails when the replay leaves anything there: a target's private folder
# goes with its process.
d=$(mktemp -d) || exit 1
TMPDIR="$d" "$@"
r=$?
if [ -n "$(ls -A "$d")" ]; then
    echo "Left behind in TMPDIR:"
    ls -A "$d"
    r=1
fi
rm -rf "$d"
exit $r
