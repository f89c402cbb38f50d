#include "platform/render-software.h"

#include <algorithm>

#include <cairo.h>

#include "platform/engine.h"

namespace engine {

namespace {

int screenSide(int pixels) { return std::clamp(pixels, 1, 8192); }

}  // namespace

SoftwareRenderer::View::View(const ContentArea& content, Engine& engine)
    : area(content), files(area, engine.resources(), engine.log()), painter(engine.textures(), files, area.scale()) {}

SoftwareRenderer::SoftwareRenderer(Engine& engine)
    : engine_(engine),
      // Untouched, the pages of a surface nobody draws on cost no memory.
      own_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screenSide(engine.content().pixelWidth),
                                      screenSide(engine.content().pixelHeight))) {
    useCairoTextures(engine.textures());
    useSize(pixelWidth(), pixelHeight());
}

SoftwareRenderer::~SoftwareRenderer() { cairo_surface_destroy(own_); }

cairo_surface_t* SoftwareRenderer::surface() const { return target_ ? target_ : own_; }
int SoftwareRenderer::pixelWidth() const { return cairo_image_surface_get_width(surface()); }
int SoftwareRenderer::pixelHeight() const { return cairo_image_surface_get_height(surface()); }

void SoftwareRenderer::setTarget(cairo_surface_t* target) {
    target_ = target;
    tracker_.reset();
    useSize(pixelWidth(), pixelHeight());
}

void SoftwareRenderer::useSize(int width, int height) {
    if (view_ && view_->area.pixelWidth == width && view_->area.pixelHeight == height) return;
    // The screen's frame at another size: the same content at another
    // scale, with the image files and text for it.
    ContentArea area = engine_.content();
    area.pixelWidth = width;
    area.pixelHeight = height;
    view_ = std::make_unique<View>(area, engine_);
    tracker_.reset();
}

Transform SoftwareRenderer::toPixels() const {
    const ContentArea& area = view_->area;
    const double s = area.scale();
    return {s, 0, 0, s, -area.screenOriginX() * s, -area.screenOriginY() * s};
}

void SoftwareRenderer::paint(const DamageRegion* only) {
    cairo_t* cr = cairo_create(surface());
    const Transform t = toPixels();
    const cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    auto paintClipped = [&](const DamageRegion* region) {
        cairo_save(cr);
        // A whole frame is clipped to the surface too: a clip of whole
        // pixels is what lets turned images take their own faster way.
        const PixelRect r = region ? region->rects().front() : PixelRect{0, 0, pixelWidth(), pixelHeight()};
        cairo_rectangle(cr, r.x0, r.y0, r.width(), r.height());
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_matrix(cr, &m);
        view_->painter.paint(cr, *engine_.root(), region);
        cairo_restore(cr);
    };
    if (!only) {
        paintClipped(nullptr);
    } else {
        // One rectangle at a time: Cairo draws under a clip of one box by
        // its fast paths, where a clip of several boxes costs masks as large
        // as their whole extent.
        for (const PixelRect& r : only->rects()) {
            DamageRegion one(r);
            one.addAll();
            paintClipped(&one);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface());
}

void SoftwareRenderer::renderFrame() {
    useSize(pixelWidth(), pixelHeight());
    // Seen, so that a later renderChanges starts from this frame.
    damage_ = tracker_.update(*engine_.root(), toPixels(), {0, 0, pixelWidth(), pixelHeight()});
    damage_.addAll();
    paint(nullptr);
}

const DamageRegion& SoftwareRenderer::renderChanges() {
    useSize(pixelWidth(), pixelHeight());
    damage_ = tracker_.update(*engine_.root(), toPixels(), {0, 0, pixelWidth(), pixelHeight()});
    if (damage_.empty()) return damage_;
    const double frameArea = static_cast<double>(pixelWidth()) * pixelHeight();
    paint(static_cast<double>(damage_.area()) > wholeFrameShare_ * frameArea ? nullptr : &damage_);
    return damage_;
}

bool SoftwareRenderer::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    return writePng(surface(), file, error);
}

Rgba SoftwareRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return {0, 0, 0, 255};
    cairo_surface_t* s = surface();
    const unsigned char* row =
        cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
    std::uint32_t argb = 0;
    std::copy_n(row + static_cast<std::ptrdiff_t>(x) * 4, 4, reinterpret_cast<unsigned char*>(&argb));
    const bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
    const auto a = opaque ? std::uint8_t{255} : static_cast<std::uint8_t>(argb >> 24);
    auto unpremultiply = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF), unpremultiply(argb & 0xFF), a};
}

bool writePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (error) *error = cairo_status_to_string(status);
    return false;
}

}  // namespace engine
