#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite with no display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
bash scripts/build.sh

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
status=0
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" || status=$?

# A second small tree: the core tests and the fuzz targets under
# AddressSanitizer and UBSan, built with clang (no web engine near it).
if [ "${ZUNDS_SKIP_SANITIZERS:-0}" != "1" ]; then
  bash scripts/sanitizers.sh || status=$?
fi
exit $status
