#include "platform/cairo-texture.h"

#include <cairo.h>

#include "platform/content-area.h"
#include "platform/files.h"
#include "platform/log.h"

namespace engine {

CairoTexture::CairoTexture(cairo_surface_t* surface) : surface_(surface) {}

CairoTexture::~CairoTexture() { cairo_surface_destroy(surface_); }

int CairoTexture::pixelWidth() const { return cairo_image_surface_get_width(surface_); }
int CairoTexture::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

std::shared_ptr<CairoTexture> CairoTexture::loadPng(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_shared<CairoTexture>(surface);
}

const std::string& ImageFileResolver::resolve(const std::string& imagePath) {
    auto it = resolved_.find(imagePath);
    if (it != resolved_.end()) return it->second;
    const std::string chosen = content_.resolveImagePath(
        imagePath, [&](const std::string& candidate) { return resources_.exists(candidate); });
    std::string full;
    if (auto path = resources_.resolve(chosen)) {
        full = path->string();
    } else {
        log_.print("image not found: " + imagePath);
    }
    return resolved_.emplace(imagePath, std::move(full)).first->second;
}

void ImageFileResolver::markUnreadable(const std::string& imagePath) {
    auto it = resolved_.find(imagePath);
    if (it == resolved_.end() || it->second.empty()) return;
    log_.print("image cannot be read: " + it->second);
    it->second.clear();
}

void useCairoTextures(TextureCache& cache) {
    cache.setLoader([](const std::string& path) -> std::shared_ptr<Texture> {
        return CairoTexture::loadPng(path);
    });
}

}  // namespace engine
