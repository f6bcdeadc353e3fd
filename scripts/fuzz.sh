#!/usr/bin/env bash
# Runs the libFuzzer targets for longer than CI does (60 s each there). Needs the clang
# sanitizer build (CI's second build):
#   CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
#       -DVPOKER_SANITIZE=ON -DVPOKER_WERROR=ON -DVPOKER_BENCH=OFF && ninja -C build-asan
# Usage: scripts/fuzz.sh [TARGET...] [--seconds N] [--jobs J]
#   TARGET: cards, paytable_file, configuration, screen_file, stored_texts, script_steps
#   (default: all of them, one after another), N seconds each (default 600), J processes each.
# New inputs gather in build-asan/fuzz/corpus/TARGET; a crash is written to
# build-asan/fuzz/artifacts/ and the run stops with its report. A crash found becomes a test:
# add the input to fuzz/corpus/TARGET (and a case to the test of the code that failed).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(cards paytable_file configuration screen_file stored_texts script_steps)
fi
build=build-asan/fuzz
mkdir -p "$build/artifacts"
for t in "${targets[@]}"; do
  if [ ! -x "$build/fuzz_$t" ]; then
    echo "no fuzz target $build/fuzz_$t (build the clang sanitizer tree first)" >&2
    exit 2
  fi
  mkdir -p "$build/corpus/$t"
  echo "== fuzz_$t for $seconds s"
  parallel=()
  if [ "$jobs" -gt 1 ]; then parallel=(-jobs="$jobs" -workers="$jobs"); fi
  # From the build tree: parallel jobs write their logs (fuzz-N.log) where they run.
  root=$(pwd)
  (cd "$build" && ASAN_OPTIONS=detect_leaks=1 SDL_AUDIODRIVER=dummy "./fuzz_$t" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
    -print_final_stats=1 "${parallel[@]}" -artifact_prefix="artifacts/$t-" \
    "corpus/$t" "$root/fuzz/corpus/$t")
done
