#include "platform/cairo-painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <cairo.h>

#include "platform/cairo-turned-image.h"
#include "platform/damage-region.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/line.h"
#include "platform/rect.h"
#include "platform/render-context.h"
#include "platform/text-pango.h"
#include "platform/text.h"

namespace engine {

namespace {

// Saves the Cairo state for a scope.
class SavedState {
public:
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedState() { cairo_restore(cr_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* cr_;
};

// Above this many device pixels per texture pixel a turned image keeps the
// sharp outline of its path: the filter's smoothing would show.
constexpr double kSharpTurnedEdge = 1.5;

bool isUntinted(const Color& c) { return c.r >= 1 && c.g >= 1 && c.b >= 1; }

void setGradient(cairo_t* cr, const Gradient& g, const Bounds& box, double alpha) {
    double x0 = box.xMin, y0 = box.yMin, x1 = box.xMin, y1 = box.yMax;  // down
    switch (g.direction) {
        case GradientDirection::down:
            break;
        case GradientDirection::up:
            std::swap(y0, y1);
            break;
        case GradientDirection::right:
            y1 = box.yMin;
            x1 = box.xMax;
            break;
        case GradientDirection::left:
            y1 = box.yMin;
            x0 = box.xMax;
            x1 = box.xMin;
            break;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, g.from.r, g.from.g, g.from.b, g.from.a * alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, g.to.r, g.to.g, g.to.b, g.to.a * alpha);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

}  // namespace

void CairoPainter::paint(cairo_t* cr, const DisplayObject& root, const DamageRegion* only) {
    only_ = only;
    paintNode(cr, root, 1);
    only_ = nullptr;
    scaled_.endFrame();
    // Now and then, the layouts of texts that are gone.
    if (++paints_ % 60 == 0) text_.prune();
}

void CairoPainter::paintNode(cairo_t* cr, const DisplayObject& node, double parentAlpha) {
    if (!node.visible || node.isRemoved()) return;
    const double alpha = parentAlpha * node.alpha;
    if (alpha <= 0) return;

    SavedState saved(cr);
    cairo_translate(cr, node.x, node.y);
    if (node.rotation != 0) cairo_rotate(cr, node.rotation * std::numbers::pi / 180.0);
    if (node.xScale == 0 || node.yScale == 0) return;
    cairo_scale(cr, node.xScale, node.yScale);

    if (node.isGroup()) {
        const auto& group = static_cast<const Group&>(node);
        if (group.clipsChildren()) {
            const Bounds box = group.localBox();
            cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
            cairo_clip(cr);
        }
        // A copy: drawing never changes the tree, but an object's own draw
        // could, and the walk must not see the change.
        const auto children = group.children();
        for (const auto& child : children) paintNode(cr, *child, alpha);
    } else if (only_ && isOutsideDamage(cr, node)) {
        return;
    } else if (const auto* rect = dynamic_cast<const Rect*>(&node)) {
        paintRect(cr, *rect, alpha);
    } else if (const auto* image = dynamic_cast<const Image*>(&node)) {
        paintImage(cr, *image, alpha);
    } else if (const auto* line = dynamic_cast<const Line*>(&node)) {
        paintLine(cr, *line, alpha);
    } else if (const auto* text = dynamic_cast<const Text*>(&node)) {
        text_.draw(cr, *text, alpha);
    } else {
        RenderContext context{cr, &textures_, contentScale_, alpha};
        node.draw(context);
    }
}

bool CairoPainter::isOutsideDamage(cairo_t* cr, const DisplayObject& node) const {
    const auto reach = node.drawBounds();
    if (!reach) return true;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const Bounds b = transformBounds({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}, *reach);
    auto side = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    const PixelRect box{side(std::floor(b.xMin)) - 1, side(std::floor(b.yMin)) - 1, side(std::ceil(b.xMax)) + 1,
                        side(std::ceil(b.yMax)) + 1};
    return !only_->intersects(box);
}

void CairoPainter::paintRect(cairo_t* cr, const Rect& rect, double alpha) {
    const Bounds box = rect.localBox();
    if (rect.blend == BlendMode::add) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
    if (rect.gradient) {
        setGradient(cr, *rect.gradient, box, alpha);
    } else {
        cairo_set_source_rgba(cr, rect.fill.r, rect.fill.g, rect.fill.b, rect.fill.a * alpha);
    }
    if (rect.stroke && rect.strokeWidth > 0) {
        cairo_fill_preserve(cr);
        const Color& s = *rect.stroke;
        cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a * alpha);
        cairo_set_line_width(cr, rect.strokeWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void CairoPainter::paintLine(cairo_t* cr, const Line& line, double alpha) {
    if (line.strokeWidth <= 0) return;
    const Color& s = line.stroke;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, line.end().x, line.end().y);
    cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a * alpha);
    cairo_set_line_width(cr, line.strokeWidth);
    cairo_stroke(cr);
}

void CairoPainter::paintImage(cairo_t* cr, const Image& image, double alpha) {
    const SheetFrame* frame = image.frame();
    const auto& sheet = image.sheet();
    if (!frame || !sheet || frame->width <= 0 || frame->height <= 0) return;
    if (sheet->contentWidth() <= 0 || sheet->contentHeight() <= 0) return;
    const std::string& file = files_.resolve(sheet->path());
    if (file.empty()) return;
    auto texture = std::dynamic_pointer_cast<CairoTexture>(sheet->texture(textures_, file));
    if (!texture) {
        files_.markUnreadable(sheet->path());
        return;
    }
    const double opacity = alpha * image.tint.a;
    if (opacity <= 0) return;

    // Texture pixels per content unit of the sheet (2 for an "@2x" file).
    const double kx = texture->pixelWidth() / sheet->contentWidth();
    const double ky = texture->pixelHeight() / sheet->contentHeight();
    // The frame's whole pixels, cut to the texture: a frame that runs past
    // the image's edge draws only what the image has.
    const int x0 = std::max(0, static_cast<int>(std::lround(frame->x * kx)));
    const int y0 = std::max(0, static_cast<int>(std::lround(frame->y * ky)));
    const int x1 = std::min(texture->pixelWidth(), static_cast<int>(std::lround((frame->x + frame->width) * kx)));
    const int y1 = std::min(texture->pixelHeight(), static_cast<int>(std::lround((frame->y + frame->height) * ky)));
    if (x1 <= x0 || y1 <= y0) return;

    // The image's box stands for the untrimmed frame; a trimmed frame's
    // pixels sit at their offset inside it.
    const Bounds box = image.localBox();
    const double sx = box.width() / frame->contentWidth();
    const double sy = box.height() / frame->contentHeight();
    const double offsetX = (frame->trimmed ? frame->sourceX : 0) + (x0 / kx - frame->x);
    const double offsetY = (frame->trimmed ? frame->sourceY : 0) + (y0 / ky - frame->y);
    cairo_translate(cr, box.xMin + offsetX * sx, box.yMin + offsetY * sy);
    cairo_scale(cr, sx / kx, sy / ky);

    const bool untinted = isUntinted(image.tint);
    cairo_surface_t* sheetPixels = untinted ? texture->surface() : tints_.get(texture, x0, y0, x1, y1, image.tint);
    const PixelRect within = untinted ? PixelRect{x0, y0, x1, y1} : PixelRect{0, 0, x1 - x0, y1 - y0};
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Device pixels per texture pixel.
    const double magnification = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    const bool turned = !(m.xy == 0 && m.yx == 0) && magnification <= kSharpTurnedEdge;
    if (turned && paintTurnedImage(cr, sheetPixels, within, opacity)) return;
    if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0) {
        // Upright, an image lands on whole device pixels: at its own size
        // pixman copies it by its plain fast path, where half a pixel off it
        // would filter every pixel (the board's pieces as they slide and
        // fall) and draw it a little blurred. At another size it is drawn
        // from its copy at that size when the size holds from frame to
        // frame, and the copy gives the very pixels of drawing it here.
        m.x0 = std::round(m.x0);
        m.y0 = std::round(m.y0);
        const bool ownSize = std::abs(m.xx - 1) < 1e-6 && std::abs(m.yy - 1) < 1e-6;
        if (ownSize) m.xx = m.yy = 1;
        cairo_set_matrix(cr, &m);
        if (cairo_surface_t* copy = ownSize ? nullptr : scaled_.get(sheetPixels, within, m.xx, m.yy)) {
            cairo_identity_matrix(cr);
            cairo_translate(cr, m.x0, m.y0);
            cairo_set_source_surface(cr, copy, 0, 0);
            cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(copy), cairo_image_surface_get_height(copy));
            if (opacity >= 1) {
                cairo_fill(cr);
            } else {
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, opacity);
            }
            return;
        }
    }
    cairo_surface_t* pixels = untinted ? cairo_surface_create_for_rectangle(sheetPixels, x0, y0, x1 - x0, y1 - y0)
                                       : cairo_surface_reference(sheetPixels);
    cairo_set_source_surface(cr, pixels, 0, 0);
    if (!turned) {
        // Pad: the frame's edge pixels stretch out, so a scaled frame keeps
        // a sharp edge and never picks up its neighbours on the sheet.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, x1 - x0, y1 - y0);
    } else {
        // Turned, near its own size: the frame's own edge, smoothed by the
        // filter over less than a pixel, is the image's outline, and the
        // pixels go over the whole-pixel box around it. A turned outline as
        // the path would cost a mask as large as the box.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
        const Bounds device = transformBounds({m.xx, m.yx, m.xy, m.yy, m.x0, m.y0},
                                              {0, 0, static_cast<double>(x1 - x0), static_cast<double>(y1 - y0)});
        cairo_identity_matrix(cr);
        const double left = std::floor(device.xMin) - 1, top = std::floor(device.yMin) - 1;
        cairo_rectangle(cr, left, top, std::ceil(device.xMax) + 1 - left, std::ceil(device.yMax) + 1 - top);
    }
    if (opacity >= 1) {
        // A filled path: cheap whatever the transform.
        cairo_fill(cr);
    } else {
        // A clip that is not pixel-aligned (a turned image) costs Cairo a
        // mask, so only fading images take this way.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_surface_destroy(pixels);
}

}  // namespace engine
