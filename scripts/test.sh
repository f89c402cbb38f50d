#!/usr/bin/env bash
# Installs what is missing, builds everything with the address and undefined
# sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPRISMORA_SANITIZE=ON -DPRISMORA_WERROR="${PRISMORA_WERROR:-OFF}"
cmake --build build-asan -j"$(nproc)"
cd build-asan
ctest --output-on-failure -j"$(nproc)" --timeout 600
