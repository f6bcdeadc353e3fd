#!/usr/bin/env bash
# Draws the libraries and what each links as docs/layers.svg (and docs/layers.dot): CMake's
# graph of the targets, without the tests, benchmarks and outside libraries. Needs Graphviz's dot.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat > "$out/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "layers")
set(GRAPHVIZ_EXTERNAL_LIBS OFF)
set(GRAPHVIZ_INTERFACE_LIBS OFF)
set(GRAPHVIZ_CUSTOM_TARGETS OFF)
set(GRAPHVIZ_GENERATE_PER_TARGET OFF)
set(GRAPHVIZ_GENERATE_DEPENDERS OFF)
set(GRAPHVIZ_IGNORE_TARGETS "^vpoker_tests$;^bench_;^fuzz_;^vp_soundgen$")
OPTIONS
cmake -S . -B "$out" -G Ninja -DVPOKER_TESTS=OFF -DVPOKER_BENCH=OFF -DVPOKER_FUZZ=OFF \
      --graphviz="$out/layers.dot" > /dev/null
# The program at the top, the base at the bottom.
sed -e 's/^digraph "layers" {/digraph "layers" {\n  node [fontname="DejaVu Sans"];/' \
    "$out/layers.dot" > docs/layers.dot
dot -Tsvg docs/layers.dot -o docs/layers.svg
echo "docs/layers.svg"
