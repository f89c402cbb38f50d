#include "platform/render-software.h"

#include <algorithm>

#include <cairo.h>

#include "platform/engine.h"

namespace engine {

namespace {

int screenSide(int pixels) { return std::clamp(pixels, 1, 8192); }

}  // namespace

SoftwareRenderer::SoftwareRenderer(Engine& engine)
    : engine_(engine),
      width_(screenSide(engine.content().pixelWidth)),
      height_(screenSide(engine.content().pixelHeight)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      files_(engine.content(), engine.resources(), engine.log()),
      painter_(engine.textures(), files_, engine.content().scale()) {
    useCairoTextures(engine.textures());
}

SoftwareRenderer::~SoftwareRenderer() { cairo_surface_destroy(surface_); }

void SoftwareRenderer::renderFrame() {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const ContentArea& content = engine_.content();
    cairo_scale(cr, content.scale(), content.scale());
    cairo_translate(cr, -content.screenOriginX(), -content.screenOriginY());
    painter_.paint(cr, *engine_.root());
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

bool SoftwareRenderer::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    return writePng(surface_, file, error);
}

Rgba SoftwareRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 255};
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    std::uint32_t argb = 0;
    std::copy_n(row + static_cast<std::ptrdiff_t>(x) * 4, 4, reinterpret_cast<unsigned char*>(&argb));
    const auto a = static_cast<std::uint8_t>(argb >> 24);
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
