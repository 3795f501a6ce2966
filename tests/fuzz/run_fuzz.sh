#!/usr/bin/env bash
# Builds the libFuzzer target with clang in its own build folder and fuzzes
# the data-file load path for a bounded time. Fails on any crash, leak,
# sanitizer report, hang or exception caught by the last-resort handler.
#
#   run_fuzz.sh BUILD_DIR [SECONDS]
#
# A finding is left in BUILD_DIR/findings/; replay it with
#   BUILD_DIR/tests/fuzz/basinscope_fuzz_load BUILD_DIR/findings/crash-...
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
seconds=${2:-60}
here="$root/tests/fuzz"

command -v clang++ >/dev/null || { echo "fuzz: FAILED: clang++ is not installed (scripts/deps installs it)" >&2; exit 1; }

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DBASINSCOPE_FUZZ=ON -DBASINSCOPE_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target basinscope_fuzz_load

corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
rm -f "$findings"/*

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Leaks: Qt keeps caches that grow from one input to the next, so a check
# after every input (libFuzzer's default) would scan the whole heap each time
# and report nothing real. LeakSanitizer checks once, when the run ends, and
# fails the run on any block nobody points to.
status=0
"$build/tests/fuzz/basinscope_fuzz_load" \
  -max_total_time="$seconds" -detect_leaks=0 -timeout=10 -rss_limit_mb=3072 -max_len=65536 \
  -dict="$here/fuzz.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
  "$corpus" "$here/corpus" 2>"$build/fuzz.log" || status=$?
grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$build/fuzz.log" || true
if [ $status -ne 0 ] || ls "$findings"/* >/dev/null 2>&1; then
  echo "fuzz: FAILED (status $status); the report follows, findings are in $findings" >&2
  grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|RELOAD)' "$build/fuzz.log" | tail -n 60 >&2
  exit 1
fi
echo "fuzz: no finding in $seconds s"
