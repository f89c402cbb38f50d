/*
 * Gives the same bytes to both emitter readers and aborts on a particle count below 0 or above
 * MAX_PARTICLES; a refused input passes.
 */
#include "particle-fuzz-entry.h"

#include "common/particle-designer.h"

#include <cstdlib>
#include <string_view>

void checkParticleFuzzInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& params : {particleDesigner::parsePex(text, "t.png"), particleDesigner::parseJson(text, "t.png")}) {
        if (params && (params->maxParticles < 0 || params->maxParticles > particleDesigner::MAX_PARTICLES)) {
            std::abort();
        }
    }
}

#ifdef PRISMORA_LIBFUZZER
// libFuzzer looks this function up by its C name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkParticleFuzzInput(data, size);
    return 0;
}
#endif
