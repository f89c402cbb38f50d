#include "platform/font-faces.h"

#include <array>

namespace engine {

namespace {

// Arial Rounded is not free: Comfortaa is the rounded face we ship with; the
// Vera faces live on in DejaVu.
constexpr std::array<FontFace, 5> kFaces{{
    {"arial-rounded.ttf", "Arial Rounded MT Bold", "Comfortaa", true},
    {"DejaVuSans.ttf", "DejaVu Sans", "DejaVu Sans", false},
    {"DroidSansFallback.ttf", "Droid Sans Fallback", "Droid Sans Fallback", false},
    {"VeraMoBd.ttf", "Bitstream Vera Sans Mono Bold", "DejaVu Sans Mono", true},
    {"VeraMono.ttf", "Bitstream Vera Sans Mono", "DejaVu Sans Mono", false},
}};

}  // namespace

std::span<const FontFace> fontFaces() { return kFaces; }

const FontFace* findFontFace(std::string_view fileOrFamily) {
    for (const FontFace& face : kFaces)
        if (fileOrFamily == face.file || fileOrFamily == face.family) return &face;
    return nullptr;
}

}  // namespace engine
