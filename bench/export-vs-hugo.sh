#!/usr/bin/env bash
# The export beside a static site generator: for each N, a project of N pages
# (made by the project's own code: make-export-bench-site) exported by
# zund-export, and the same N pages built by Debian's hugo, run in turn
# (ours, hugo, ours, hugo, ...). Prints the median whole-run time of each,
# the ratio, the cost per page, the cost per page beyond the previous N, and
# the most memory a run held (PSS of all its processes together, from the
# first, untimed run of each).
#   bench/export-vs-hugo.sh [N...]                  (default: 10 1000 3000)
#   ZUNDS_BUILD_DIR   the build tree to measure (default: build-release if
#                     there, else build); build it with ZUNDS_BUILD_TYPE=Release
#   ZUNDS_BENCH_RUNS  timed runs of each side per N (default 5)
#   ZUNDS_BASELINE_EXPORT  another zund-export (an earlier build's) run in
#                     turn with the two, so a change is measured beside what
#                     it replaces under the same load: its median, its ratio
#                     to hugo and its memory follow the table's columns
# Not part of CI. Installs hugo through scripts/install-deps.sh --bench when
# it is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZUNDS_BUILD_DIR:-}"
if [ -z "$build" ]; then
  build="$root/build-release"
  [ -x "$build/tools/zund-export" ] || build="$root/build"
fi
runs="${ZUNDS_BENCH_RUNS:-5}"
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(10 1000 3000)

baseline="${ZUNDS_BASELINE_EXPORT:-}"
for tool in "$build/tools/zund-export" "$build/bench/make-export-bench-site" ${baseline:+"$baseline"}; do
  if [ ! -x "$tool" ]; then
    echo "export-vs-hugo: $tool is missing; build $build first" >&2
    exit 1
  fi
done
command -v hugo >/dev/null || bash "$root/scripts/install-deps.sh" --bench
command -v hugo >/dev/null || { echo "export-vs-hugo: hugo could not be installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The runs keep their settings and the web engine's profile in a home of their own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

measure() { python3 "$root/bench/measure.py" "$@"; }
# The middle value of the numbers on standard input.
median() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $(hugo version | cut -d' ' -f1-2); build: $build${baseline:+; baseline: $baseline}"
printf '%7s | %9s | %9s | %6s | %12s | %12s | %17s | %17s | %10s | %10s' \
  N "ours s" "hugo s" ratio "ours ms/pg" "hugo ms/pg" "ours ms/pg beyond" "hugo ms/pg beyond" "ours MB" "hugo MB"
[ -z "$baseline" ] || printf ' | %10s | %14s | %11s' "baseline s" "baseline ratio" "baseline MB"
printf ' | load after\n'
last_n="" last_ours="" last_hugo=""
for n in "${sizes[@]}"; do
  dir="$work/n$n"
  mkdir -p "$dir"
  "$build/bench/make-export-bench-site" "$n" "$dir"
  : >"$dir/ours.runs" >"$dir/hugo.runs" >"$dir/base.runs"
  # Round 0 of each is not counted: caches and the engine's profile as a
  # user has them. It is the one whose memory is sampled: sampling slows a
  # run, so the timed rounds are not.
  for round in $(seq 0 "$runs"); do
    # Both write into a folder that is not there (removing it is not timed).
    rm -rf "$dir/out" "$dir/hugo-out"
    how=--time-only
    [ "$round" -gt 0 ] || how=""
    o="$(measure $how "$build/tools/zund-export" "$dir/site.zund" "$dir/out" 2>"$dir/ours.log")"
    h="$(measure $how hugo --quiet -s "$dir/hugo" -d "$dir/hugo-out" 2>"$dir/hugo.log")"
    b=""
    if [ -n "$baseline" ]; then
      rm -rf "$dir/base-out"
      b="$(measure $how "$baseline" "$dir/site.zund" "$dir/base-out" 2>"$dir/base.log")"
    fi
    for side in ours hugo ${baseline:+base}; do
      r="$o"
      [ "$side" != hugo ] || r="$h"
      [ "$side" != base ] || r="$b"
      if [ "$(echo "$r" | cut -d' ' -f4)" != 0 ]; then
        echo "export-vs-hugo: the $side run failed at N=$n ($r):" >&2
        tail -20 "$dir/$side.log" >&2
        exit 1
      fi
    done
    if [ "$round" -gt 0 ]; then
      echo "$o" >>"$dir/ours.runs"
      echo "$h" >>"$dir/hugo.runs"
      [ -z "$b" ] || echo "$b" >>"$dir/base.runs"
    else
      ours_mb="$(echo "$o" | cut -d' ' -f2)"
      hugo_mb="$(echo "$h" | cut -d' ' -f2)"
      base_mb="$(echo "$b" | cut -d' ' -f2)"
    fi
  done
  ours="$(cut -d' ' -f1 "$dir/ours.runs" | median)"
  hugo="$(cut -d' ' -f1 "$dir/hugo.runs" | median)"
  beyond_ours="-" beyond_hugo="-"
  if [ -n "$last_n" ]; then
    beyond_ours="$(awk -v a="$ours" -v b="$last_ours" -v n="$n" -v m="$last_n" 'BEGIN {printf "%.3f", (a-b)*1000/(n-m)}')"
    beyond_hugo="$(awk -v a="$hugo" -v b="$last_hugo" -v n="$n" -v m="$last_n" 'BEGIN {printf "%.3f", (a-b)*1000/(n-m)}')"
  fi
  awk -v n="$n" -v o="$ours" -v h="$hugo" -v bo="$beyond_ours" -v bh="$beyond_hugo" -v om="$ours_mb" -v hm="$hugo_mb" \
    'BEGIN {printf "%7d | %9.2f | %9.2f | %5.2fx | %12.3f | %12.3f | %17s | %17s | %10.0f | %10.0f",
            n, o, h, o/h, o*1000/n, h*1000/n, bo, bh, om, hm}'
  if [ -n "$baseline" ]; then
    base="$(cut -d' ' -f1 "$dir/base.runs" | median)"
    awk -v b="$base" -v h="$hugo" -v bm="$base_mb" 'BEGIN {printf " | %10.2f | %13.2fx | %11.0f", b, b/h, bm}'
  fi
  echo " | $(cut -d' ' -f1 /proc/loadavg)"
  last_n="$n" last_ours="$ours" last_hugo="$hugo"
  rm -rf "$dir"
done
