#pragma once
// The particle emitter file reader: a Particle Designer file (".pex", XML)
// or a ready parameter record (".json") into the engine's EmitterParams.
// The texture path always comes from the caller.
//
// Only the root's direct child elements are read, the first of each name;
// a number whose element is missing is 0, one whose attribute is missing or
// not a number keeps the record's default; absolutePosition is true only for
// the text "1". Anything that cannot be used (an unknown ending, a missing or
// malformed file, a texture that is not a readable image) answers nothing
// with one log line, so the effects built on it are simply not shown.

#include <optional>
#include <string>
#include <string_view>

#include "platform/emitter-params.h"

namespace engine {
class Log;
class ResourceReader;
}  // namespace engine

namespace particleDesigner {

// More particles than any effect of the game needs: a file asking for more is
// held to this, so a broken file cannot exhaust memory.
inline constexpr double MAX_PARTICLES = 2000;

// The parsed text of a ".pex" file; nothing when it is not well-formed XML
// with a root element. `error` (if given) says why.
std::optional<engine::EmitterParams> parsePex(std::string_view text, const std::string& texturePath,
                                              std::string* error = nullptr);
// The decoded text of a ".json" file; nothing unless it is a JSON object.
std::optional<engine::EmitterParams> parseJson(std::string_view text, const std::string& texturePath,
                                               std::string* error = nullptr);

// Reads the emitter file and checks the texture, both from the resources.
std::optional<engine::EmitterParams> loadParams(const engine::ResourceReader& resources, engine::Log& log,
                                                const std::string& path, const std::string& texturePath);

}  // namespace particleDesigner
