#!/usr/bin/env bash
# Builds the core tests and fuzz targets with clang, ASan and UBSan, runs the
# tests, and runs each fuzz target for a fixed number of runs over its corpus.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-sanitize"
# --build-only builds the tree and stops; --run-only runs what is built.
mode="${1:-all}"
if [ "$mode" != "--run-only" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DZUNDS_BUILD_GUI=OFF -DZUNDS_BUILD_BENCH=OFF -DZUNDS_SANITIZE=ON -DZUNDS_FUZZ=ON >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
fi
[ "$mode" = "--build-only" ] && exit 0
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
# The fuzz targets are single-threaded: they run side by side, and beside the
# test run, each writing its own log that is printed when all are done.
logs="$(mktemp -d)"
pids=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$root/tests/fuzz/corpus/${name#fuzz_}"
  (
    work="$(mktemp -d)"
    # A crash is written beside the log (its Base64 is in the log), not into
    # the checkout.
    "$target" -seed=1 -runs=20000 -max_len=65536 -artifact_prefix="$logs/$name-" "$work" "$corpus" \
      > "$logs/$name.log" 2>&1
    code=$?
    rm -rf "$work"
    exit $code
  ) &
  pids+=("$!:$name")
done
ctest_status=0
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" > "$logs/ctest.log" 2>&1 || ctest_status=$?
failed=()
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"; name="${entry#*:}"
  echo "[fuzz] $name"
  code=0
  wait "$pid" || code=$?
  if [ "$code" -ne 0 ]; then
    status=1
    failed+=("$name")
    # The whole crash report: the stack and the input's Base64 are in it.
    grep -v "^#[0-9]* *\(NEW\|REDUCE\|pulse\|INITED\|RELOAD\)" "$logs/$name.log" | tail -60
  else
    tail -3 "$logs/$name.log"
  fi
done
# The test summary comes last, so it closes the output.
cat "$logs/ctest.log"
for name in "${failed[@]}"; do echo "[fuzz] $name FAILED (its crash report is above)"; done
rm -rf "$logs"
[ "$ctest_status" -eq 0 ] || status=$ctest_status
exit $status
