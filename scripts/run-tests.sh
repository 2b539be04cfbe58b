#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite with no display.
# Prints how long each phase took, then repeats each test tree's summary line
# so the output still closes with ctest's verdict.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

log="$(mktemp -d)"
phases=()
phase() {
  local name="$1" start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  phases+=("$(printf '%-15s %2d min %02d s' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
  return $rc
}
sanitizer_build=""
report() {
  # A main tree that failed to build leaves no background build behind.
  if [ -n "$sanitizer_build" ] && kill -0 "$sanitizer_build" 2>/dev/null; then
    kill -- "-$sanitizer_build" 2>/dev/null || kill "$sanitizer_build" 2>/dev/null || true
  fi
  echo
  echo "[run-tests] phase timings on $(nproc) cores:"
  local line
  for line in "${phases[@]}"; do echo "  $line"; done
  grep -h "tests passed\|^\[fuzz\] .* FAILED" "$log"/*.out 2>/dev/null || true
  # Repeat which tests failed: the log's tail is often all a reader sees.
  local out
  for out in "$log"/*.out; do
    [ -f "$out" ] || continue
    sed -n '/The following tests FAILED:/,$p' "$out" | grep -E "FAILED|^[[:space:]]+[0-9]+ - " || true
  done
  rm -rf "$log"
}
trap report EXIT

phase install bash scripts/install-deps.sh

# The sanitizer tree builds in the background at the lowest priority: it takes
# the cores the main build and the windowed tests leave idle.
skip_sanitizers="${ZUNDS_SKIP_SANITIZERS:-0}"
if [ "$skip_sanitizers" != "1" ]; then
  sanitizer_start=$SECONDS
  setsid nice -n 19 bash scripts/sanitizers.sh --build-only > "$log/2-sanitize-build.out" 2>&1 &
  sanitizer_build=$!
fi

phase build bash scripts/build.sh

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
status=0
run_main_tests() {
  set -o pipefail
  # Each windowed test runs a web engine of several processes: past ten at
  # once they only wait on each other.
  local jobs
  jobs="$(nproc)"
  [ "$jobs" -gt 10 ] && jobs=10
  ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" 2>&1 | tee "$log/1-main.out"
}
phase tests run_main_tests || status=$?

# A second small tree: the core tests and the fuzz targets under
# AddressSanitizer and UBSan, built with clang (no web engine near it).
wait_sanitizer_build() {
  local rc=0
  wait "$sanitizer_build" || rc=$?
  cat "$log/2-sanitize-build.out"
  phases+=("$(printf '%-15s %2d min %02d s (from the start of the main build)' sanitizer-build \
    $(((SECONDS - sanitizer_start) / 60)) $(((SECONDS - sanitizer_start) % 60)))")
  return $rc
}
run_sanitizer_tree() {
  set -o pipefail
  bash scripts/sanitizers.sh --run-only 2>&1 | tee "$log/2-sanitize.out"
}
if [ "$skip_sanitizers" != "1" ]; then
  if wait_sanitizer_build; then
    phase sanitizer-run run_sanitizer_tree || status=$?
  else
    echo "[run-tests] the sanitizer tree did not build"
    status=1
  fi
fi
exit $status
