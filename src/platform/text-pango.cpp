/*
 * Measures and draws text with Pango, through one shared path. Both the measurer and the painter
 * set the same font options on a Pango context and configure a layout with the same function, so a
 * measured box fits what is drawn. The measurer makes a layout for each call and throws it away.
 * The painter keeps one per text object, keyed by address, and compares a stored copy of the
 * text's properties to decide whether it can be reused.
 */
#include "platform/text-pango.h"

#include <memory>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/display-object.h"
#include "platform/font-faces.h"
#include "platform/text.h"

namespace engine {

namespace {

constexpr const char* kFallbacks = "DejaVu Sans, Droid Sans Fallback";

struct LayoutFree {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutFree>;

// The same font options for measuring and drawing, so that a text's box is
// the same whatever the scale it is drawn at.
void setFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics keep glyph advances fractional, so line breaks do not shift with the
    // drawing scale.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// Expects a fresh layout: without a wrap width it leaves the layout's width alone, so a width set
// earlier would stay in force.
void configureLayout(PangoLayout* layout, std::string_view text, const TextStyle& style) {
    const FontChoice choice = fontChoiceFor(style.font);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, choice.families.c_str());
    pango_font_description_set_weight(font, choice.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Sizes are content units: one unit is one device unit of the context.
    const double size = style.fontSize > 0 ? style.fontSize : 1;
    // Pango counts in 1/PANGO_SCALE units, and PANGO_SCALE is 1024, so size 16 is passed as 16384.
    // An absolute size is not converted from points by the context's resolution.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout has taken its own copy of the description, so this one can go.
    pango_font_description_free(font);

    if (style.wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    const PangoAlignment align = style.align == TextAlign::center  ? PANGO_ALIGN_CENTER
                                 : style.align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout, align);
    // The length is passed because a string_view need not end in a null byte.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
}

// Uses the logical rectangle, which covers advances and line height, not the ink of the glyphs.
// Dividing as double keeps fractions: 1536 units are 1.5.
TextSize layoutSize(PangoLayout* layout, const TextStyle& style) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextSize size{static_cast<double>(logical.width) / PANGO_SCALE, static_cast<double>(logical.height) / PANGO_SCALE};
    // A wrapped text is as wide as its wrap width (its lines align in it).
    if (style.wrapWidth > 0) size.width = style.wrapWidth;
    return size;
}

}  // namespace

FontChoice fontChoiceFor(std::string_view font) {
    if (const FontFace* face = findFontFace(font)) {
        return {std::string(face->installed) + ", " + kFallbacks, face->bold};
    }
    // An empty name would otherwise put an empty family at the head of the list.
    if (font.empty()) return {kFallbacks, false};
    return {std::string(font) + ", " + kFallbacks, false};
}

PangoTextMeasurer::PangoTextMeasurer() : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    setFontOptions(context_);
}

PangoTextMeasurer::~PangoTextMeasurer() { g_object_unref(context_); }

TextSize PangoTextMeasurer::measure(std::string_view text, const TextStyle& style) const {
    // Empty text is 0 by 0 here, even with a wrap width.
    if (text.empty()) return {};
    LayoutPtr layout(pango_layout_new(context_));
    configureLayout(layout.get(), text, style);
    return layoutSize(layout.get(), style);
}

// A kept layout with the values it was built from. Text and font are owned copies, since the
// object's own strings may change between frames. Colour is not kept: it is set at each draw and
// never forces a new layout.
struct PangoTextPainter::Entry {
    std::weak_ptr<const DisplayObject> owner;
    std::string text;
    std::string font;
    double fontSize = 0;
    double wrapWidth = 0;
    TextAlign align = TextAlign::left;
    LayoutPtr layout;

    bool shows(const Text& t) const {
        return t.text() == text && t.font() == font && t.fontSize() == fontSize && t.wrapWidth() == wrapWidth &&
               t.align() == align;
    }
};

// Constructor and destructor are defined here because the map's unique_ptr needs the full Entry
// type, which the header only declares.
PangoTextPainter::PangoTextPainter() = default;
PangoTextPainter::~PangoTextPainter() = default;

std::size_t PangoTextPainter::size() const { return layouts_.size(); }

void PangoTextPainter::prune() {
    std::erase_if(layouts_, [](const auto& item) { return item.second->owner.expired(); });
}

void PangoTextPainter::draw(cairo_t* cr, const Text& text, double alpha) {
    const Color& color = text.color();
    const double opacity = color.a * alpha;
    // Returning before the map lookup means that empty or fully transparent text gets no entry.
    if (text.text().empty() || opacity <= 0) return;
    auto& entry = layouts_[&text];
    // A new object at the address of a gone one is not the same text.
    if (!entry || entry->owner.lock().get() != &text || !entry->shows(text)) {
        entry = std::make_unique<Entry>();
        // The text must be owned by a shared_ptr. Otherwise this weak pointer is empty and the
        // layout is rebuilt at each draw.
        entry->owner = text.weak_from_this();
        entry->text = text.text();
        entry->font = text.font();
        entry->fontSize = text.fontSize();
        entry->wrapWidth = text.wrapWidth();
        entry->align = text.align();
        entry->layout.reset(pango_cairo_create_layout(cr));
        // This layout has a context of its own, so the options must be set on it too.
        setFontOptions(pango_layout_get_context(entry->layout.get()));
        const TextStyle style{text.font(), text.fontSize(), text.wrapWidth(), text.align()};
        configureLayout(entry->layout.get(), text.text(), style);
    } else {
        // Same text: only the transform and the target may have changed.
        pango_cairo_update_layout(cr, entry->layout.get());
    }
    const Bounds box = text.localBox();
    // Pango puts the layout's top left corner, not its baseline, at the current point.
    cairo_move_to(cr, box.xMin, box.yMin);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, opacity);
    pango_cairo_show_layout(cr, entry->layout.get());
}

}  // namespace engine
