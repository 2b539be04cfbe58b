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
report() {
  echo
  echo "[run-tests] phase timings on $(nproc) cores:"
  local line
  for line in "${phases[@]}"; do echo "  $line"; done
  grep -h "tests passed" "$log"/*.out 2>/dev/null || true
  rm -rf "$log"
}
trap report EXIT

phase install bash scripts/install-deps.sh
phase build bash scripts/build.sh

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
status=0
run_main_tests() {
  set -o pipefail
  ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" 2>&1 | tee "$log/1-main.out"
}
phase tests run_main_tests || status=$?

# A second small tree: the core tests and the fuzz targets under
# AddressSanitizer and UBSan, built with clang (no web engine near it).
run_sanitizer_tree() {
  set -o pipefail
  bash scripts/sanitizers.sh 2>&1 | tee "$log/2-sanitize.out"
}
if [ "${ZUNDS_SKIP_SANITIZERS:-0}" != "1" ]; then
  phase sanitizer-tree run_sanitizer_tree || status=$?
fi
exit $status
