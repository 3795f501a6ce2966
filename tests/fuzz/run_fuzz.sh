#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and
# fuzzes them for a bounded time: the reader and fits (three fifths of the
# time: thousands of inputs a second, so rare lengths and forms are reached)
# and the main window's load path (the rest). Fails on any crash, leak,
# sanitizer report, hang, broken invariant, or exception caught by the
# program's last-resort handler.
#
#   run_fuzz.sh BUILD_DIR [SECONDS]
#
# A finding is left in BUILD_DIR/findings/; replay it with
#   BUILD_DIR/tests/fuzz/basinscope_fuzz_load BUILD_DIR/findings/crash-...
# (or basinscope_fuzz_reader, as the report names it).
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
cmake --build "$build" --parallel "$(nproc)" --target basinscope_fuzz_reader basinscope_fuzz_load

findings="$build/findings"
mkdir -p "$findings"
rm -f "$findings"/*

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Leaks: Qt keeps caches that grow from one input to the next, so a check
# after every input (libFuzzer's default) would scan the whole heap each time
# and report nothing real. LeakSanitizer checks once, when a run ends, and
# fails the run on any block nobody points to.
fuzz() {
  local name=$1 time=$2
  local corpus="$build/corpus-$name" log="$build/fuzz-$name.log" status=0
  mkdir -p "$corpus"
  "$build/tests/fuzz/basinscope_fuzz_$name" \
    -max_total_time="$time" -detect_leaks=0 -timeout=10 -rss_limit_mb=3072 -max_len=65536 \
    -dict="$here/fuzz.dict" -artifact_prefix="$findings/$name-" -print_final_stats=1 \
    "$corpus" "$here/corpus" 2>"$log" || status=$?
  echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs in $time s"
  if [ $status -ne 0 ] || ls "$findings/$name-"* >/dev/null 2>&1; then
    echo "fuzz_$name: FAILED (status $status); the report follows, findings are in $findings" >&2
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|RELOAD)' "$log" | tail -n 60 >&2
    return 1
  fi
}

fuzz reader $((seconds * 3 / 5))
fuzz load $((seconds - seconds * 3 / 5))
echo "fuzz: no finding in $seconds s"
