#pragma once
// Draws the display tree with Cairo: groups with their transforms and
// opacity, clipping containers, rectangles (colour, gradient, additive),
// lines, images and sprites from sheet frames (trimmed frames placed inside
// their untrimmed box, a multiplicative tint), text with Pango. Other object
// types draw themselves through DisplayObject::draw.

#include <string>

#include "platform/cairo-scaled-frames.h"
#include "platform/cairo-texture.h"
#include "platform/cairo-tints.h"
#include "platform/text-pango.h"

typedef struct _cairo cairo_t;

namespace engine {

class DamageRegion;
class DisplayObject;
class Image;
class Rect;
class Line;
class TextureCache;

class CairoPainter {
public:
    CairoPainter(TextureCache& textures, ImageFileResolver& files, double contentScale)
        : textures_(textures), files_(files), contentScale_(contentScale) {}

    // Draws `root` and everything under it; the user space of `cr` is the
    // root's parent space (content units for the engine's root). With
    // `only`, objects whose drawing meets none of its pixels are skipped
    // (the caller clips to them).
    void paint(cairo_t* cr, const DisplayObject& root, const DamageRegion* only = nullptr);

private:
    void paintNode(cairo_t* cr, const DisplayObject& node, double parentAlpha);
    bool isOutsideDamage(cairo_t* cr, const DisplayObject& node) const;
    void paintImage(cairo_t* cr, const Image& image, double alpha);
    void paintRect(cairo_t* cr, const Rect& rect, double alpha);
    void paintLine(cairo_t* cr, const Line& line, double alpha);

    TextureCache& textures_;
    ImageFileResolver& files_;
    double contentScale_;
    TintedFrames tints_;
    ScaledFrames scaled_;
    PangoTextPainter text_;
    long long paints_ = 0;
    const DamageRegion* only_ = nullptr;
};

}  // namespace engine
