#!/usr/bin/env bash
# Installs what is missing, builds the release configuration with warnings as errors, and runs
# every test except the long soak runs. Extra arguments go to ctest (for example -L slow).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVPOKER_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -LE soak -j "$jobs" "$@"
# The test program once more, all in one process and in shuffled order, so that no test leans
# on what another left behind (ctest gives each test a process of its own).
SDL_AUDIODRIVER=dummy build/tests/vpoker_tests --gtest_shuffle --gtest_random_seed=7 \
  --gtest_filter='-*Exhaustive*:*Slow*:*Soak*' --gtest_brief=1
