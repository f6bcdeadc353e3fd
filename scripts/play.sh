#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to "vpoker play".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
if build/src/vpoker play --help >/dev/null 2>&1; then
  exec build/src/vpoker play "$@"
fi
exec build/src/vpoker --help
