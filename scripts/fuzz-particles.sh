#!/usr/bin/env bash
# Fuzzes the particle emitter file reader with libFuzzer (clang from Debian),
# starting from the game's own emitter files. The tests run the same entry on
# a short seeded mutation loop; this is the long run.
#   scripts/fuzz-particles.sh [SECONDS]   (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${TMPDIR:-/tmp}/prismora-fuzz-particles"
mkdir -p "$out/corpus"
cp "$root"/tools/particles/*.pex "$out/corpus/"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -DPRISMORA_LIBFUZZER \
  -I"$root/src" -I"$root/tests/effects" \
  "$root/tests/effects/particle-fuzz-entry.cpp" "$root/src/common/particle-designer.cpp" \
  "$root/src/platform/files.cpp" "$root/src/platform/log.cpp" \
  $(pkg-config --cflags --libs pugixml) -o "$out/fuzz-particles"
"$out/fuzz-particles" -max_total_time="${1:-60}" -max_len=8192 "$out/corpus"
