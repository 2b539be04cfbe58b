#!/usr/bin/env bash
# Configures and builds the main tree (build/) with Ninja.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZUNDS_BUILD_DIR:-$root/build}"
# A new tree is configured with clang when it is installed (scripts/install-deps.sh
# installs it): it compiles this code in a little over half the CPU time GCC
# takes, which is most of a fresh clone's test run. A tree that exists keeps the
# compiler it was configured with; CC/CXX set by the caller win.
if [ ! -f "$build/CMakeCache.txt" ] && [ -z "${CC:-}${CXX:-}" ] && command -v clang++-14 >/dev/null; then
  export CC=clang-14 CXX=clang++-14
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZUNDS_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" --parallel "${ZUNDS_JOBS:-$(nproc)}"
