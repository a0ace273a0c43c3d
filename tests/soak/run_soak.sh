#!/usr/bin/env bash
# Runs the soak session with LeakSanitizer on and every sanitizer report fatal. Fails on a failed line, a non-zero
# exit or any sanitizer report in the output; prints the memory lines, the run time and a closing count.
# Usage: run_soak.sh VERDIGO_HOST OUT_DIR
set -uo pipefail
host=$1
out=$2
script="$(dirname "$0")/soak.vds"
rm -rf "$out"
mkdir -p "$out"
log="$out/soak.log"

# It takes about two minutes; a hang fails by this limit instead of holding CI until its own.
limit_seconds=900
start=$SECONDS
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:halt_on_error=1" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1" \
  timeout -k 10 "$limit_seconds" "$host" run "$script" --out "$out" >"$log" 2>&1
status=$?
seconds=$((SECONDS - start))

grep '^memory ' "$log"
if ((status != 0)) || grep -qE 'ERROR: [A-Za-z]+Sanitizer|WARNING: [A-Za-z]+Sanitizer|runtime error:' "$log"; then
  tail -n 60 "$log"
  ((status == 124)) && echo "soak: stopped at its time limit of $limit_seconds s"
  echo "soak: failed (exit $status) after $seconds s; the whole output is $log"
  echo "soak: 0 passed, 1 failed"
  exit 1
fi
echo "soak: passed in $seconds s"
echo "soak: 1 passed, 0 failed"
