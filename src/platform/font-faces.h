#pragma once
// The game's font files, the family names the game knows them by, and the
// free faces installed here that stand in for them. The one table for the
// game's text drawing (fontChoiceFor) and the art tool's font links and
// family aliases, so the art and the texts on screen use the same faces.

#include <span>
#include <string_view>

namespace engine {

struct FontFace {
    std::string_view file;       // "arial-rounded.ttf"
    std::string_view family;     // the family name the game's font table gives it
    std::string_view installed;  // the fontconfig family that stands in for it
    bool bold;
};

std::span<const FontFace> fontFaces();
// The face of a font file or family name; null for any other name.
const FontFace* findFontFace(std::string_view fileOrFamily);

}  // namespace engine
