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
