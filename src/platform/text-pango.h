#pragma once
// Text with Pango over Cairo: the game's font files mapped to installed
// families, measuring (the engine's TextMeasurer, which needs no display) and
// drawing a Text object in its box.
//
// Every family list ends in DejaVu Sans and Droid Sans Fallback, so Chinese
// and Japanese come out in the CJK font whatever font the text asks for.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text-measurer.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace engine {

class Text;

struct FontChoice {
    std::string families;  // a Pango family list, "A, B, C"
    bool bold = false;
    bool operator==(const FontChoice&) const = default;
};

// A font file name ("VeraMono.ttf") or a family name ("Bitstream Vera Sans
// Mono") to what is installed; an unknown name is asked for as a family,
// then the default font.
FontChoice fontChoiceFor(std::string_view font);

class PangoTextMeasurer : public TextMeasurer {
public:
    PangoTextMeasurer();
    ~PangoTextMeasurer() override;
    PangoTextMeasurer(const PangoTextMeasurer&) = delete;
    PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

    TextSize measure(std::string_view text, const TextStyle& style) const override;

private:
    PangoContext* context_;
};

// Draws Text objects in their own box (local units). Each text keeps its
// layout from frame to frame (shaping is the dear part of drawing text); a
// layout is made again when the text, its font, size, wrap or alignment
// changes, and dropped once the text object is gone.
class PangoTextPainter {
public:
    PangoTextPainter();
    ~PangoTextPainter();
    PangoTextPainter(const PangoTextPainter&) = delete;
    PangoTextPainter& operator=(const PangoTextPainter&) = delete;

    void draw(cairo_t* cr, const Text& text, double alpha);
    // Forgets the layouts of texts that no longer exist.
    void prune();
    std::size_t size() const;

private:
    struct Entry;
    std::unordered_map<const Text*, std::unique_ptr<Entry>> layouts_;
};

}  // namespace engine
