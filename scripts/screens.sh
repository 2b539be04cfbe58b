#!/usr/bin/env bash
# Takes the pictures of the program's main windows, light and dark, into
# docs/screens/ (or the folder given): builds the zund-screens tool and runs
# it on a private X server. Works on a fresh clone after scripts/install-deps.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZUNDS_BUILD_DIR:-$root/build}"
out="${1:-$root/docs/screens}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  ZUNDS_BUILD_DIR="$build" bash "$root/scripts/build.sh"
fi
cmake --build "$build" --parallel "${ZUNDS_JOBS:-$(nproc)}" --target zund-screens zunds_resources
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox --disable-background-networking --disable-component-update"
export ZUNDS_RESOURCE_DIR="$build/share/zunds"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
# The sample site the pictures show, where the start window lists it (a
# folder of the build, so no temporary path shows).
samples="$build/Sample Projects"
rm -rf "$samples"
bash "$root/tests/support/run-under-xvfb.sh" 1600x1000 "$build/tools/zund-screens" "$out" "$samples"
