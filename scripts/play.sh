#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPRISMORA_TESTS=OFF -DPRISMORA_BENCH=OFF
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the game needs a desktop session to open its window."
  echo "Without one, run it headless: ./build/prismora --headless --script FILE"
  exit 1
fi
exec ./build/prismora "$@"
