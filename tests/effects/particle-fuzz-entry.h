#pragma once
// The one fuzzing entry of the emitter file reader, shared by the seeded run
// in the tests and by the libFuzzer build of scripts/fuzz-particles.sh.
#include <cstddef>
#include <cstdint>

// Reads the bytes as a ".pex" and as a ".json" text; aborts when an answer
// breaks the reader's promises (a particle count out of range).
void checkParticleFuzzInput(const std::uint8_t* data, std::size_t size);
