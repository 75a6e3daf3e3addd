#!/usr/bin/env bash
# run_one.sh TARGET CORPUS SECONDS: runs one fuzz target for SECONDS from a
# copy of its seed corpus (the tree's corpus is never written) and prints how
# many inputs it ran. A finding fails the run and leaves the input beside the
# copy, named in the output.
set -euo pipefail
target="$1"; corpus="$2"; seconds="$3"
# The store targets write a file per input with full syncs: memory-backed
# temporary files make that cheap where the system has them.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
work="$(mktemp -d "${TMPDIR:-/tmp}/sdfuzz.XXXXXX")"
trap 'rm -rf "$work/corpus"' EXIT
mkdir -p "$work/corpus"
cp -r "$corpus"/. "$work/corpus"/ 2>/dev/null || true
# One process; rss and input size bounded so a target that grows is a finding.
if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=8192 -timeout=10 \
     -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" >"$work/log" 2>&1; then
  tail -40 "$work/log"
  echo "$(basename "$target"): finding kept in $work"
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
echo "$(basename "$target"): ${runs:-?} inputs in ${seconds} s, no finding"
rm -rf "$work"
