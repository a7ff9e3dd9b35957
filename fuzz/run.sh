#!/usr/bin/env bash
# Runs every fuzz target (or those named in $FUZZ_TARGETS) for RUNS inputs each, from its seed corpus and with its
# dictionary: run.sh BUILD_DIR RUNS [--fresh]. Inputs that found new coverage go to BUILD_DIR/corpus/<name>, never
# into the committed seeds; with --fresh they are dropped, so a short run is the same run every time. A crash, a
# leak or a timeout stops the run with its input kept in BUILD_DIR/findings/ and fails.
set -euo pipefail
build=$1
runs=$2
fresh=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
targets=${FUZZ_TARGETS:-save index prefs settings notifications opened_notification remote_config cross_promotion_feed country_answer front_end}
mkdir -p "$build/findings" "$build/logs"
# The targets write their files many times per input; in memory that costs nothing, on a disk each flush waits.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
for name in $targets; do
  # The front end parses each line on its own, so an input past a few dozen lines only adds more of them and slows
  # its target to a fraction of its speed. 0: the length libFuzzer picks.
  max_len=0
  [ "$name" != front_end ] || max_len=512
  corpus="$build/corpus/$name"
  [ "$fresh" != "--fresh" ] || rm -rf "$corpus"
  mkdir -p "$corpus"
  log="$build/logs/$name.log"
  # The same seed for every run, so a short run is the same run each time.
  if ! "$build/fuzz_$name" -runs="$runs" -seed=1 -max_len="$max_len" -timeout=25 -rss_limit_mb=4096 \
      -print_final_stats=1 -dict="$here/$name.dict" -artifact_prefix="$build/findings/$name-" \
      "$corpus" "$here/corpus/$name" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$name: a finding; its input is in $build/findings/ (the whole log: $log)" >&2
    exit 1
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  # libFuzzer counts whole seconds: a run shorter than one shows 0.
  [ "$speed" != "0" ] || speed="more than $execs"
  echo "fuzz_$name: $execs inputs, $speed per second, no finding"
done
