/*
 * Loads image files into Cairo image surfaces held by textures, and finds the file an image path
 * stands for. Loading picks a decoder by extension and turns either kind of failure, a null or a
 * surface in an error state, into null. Pixels decoded by SDL end up premultiplied, as Cairo wants
 * them. Smaller levels are built on demand, each from the one before, and are freed with their
 * texture. The resolver remembers its answer for each path, an empty string meaning there is
 * nothing to draw.
 */
#include "platform/cairo-texture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include "platform/content-area.h"
#include "platform/files.h"
#include "platform/log.h"

namespace engine {

CairoTexture::CairoTexture(cairo_surface_t* surface) : surface_(surface) {}

CairoTexture::~CairoTexture() {
    for (cairo_surface_t* level : reduced_) cairo_surface_destroy(level);
    cairo_surface_destroy(surface_);
}

int CairoTexture::pixelWidth() const { return cairo_image_surface_get_width(surface_); }
int CairoTexture::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

namespace {

// `from` at half its size (rounded up): each texel the mean of the two by two
// below it, an odd last row or column taken with itself.
cairo_surface_t* halved(cairo_surface_t* from) {
    const int w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
    const int hw = std::max(1, (w + 1) / 2), hh = std::max(1, (h + 1) / 2);
    cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, hw, hh);
    if (cairo_surface_status(to) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_format(from) != CAIRO_FORMAT_ARGB32)
        return to;
    cairo_surface_flush(from);
    // Cairo asks for a flush before its pixels are touched directly and for a mark_dirty
    // afterwards.
    cairo_surface_flush(to);
    const unsigned char* src = cairo_image_surface_get_data(from);
    const int ss = cairo_image_surface_get_stride(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    const int ds = cairo_image_surface_get_stride(to);
    for (int y = 0; y < hh; ++y) {
        // Held to the last row: a height of 5 gives 3 rows, and the third takes min(4, 4) and
        // min(5, 4), row 4 twice. Columns work the same way.
        const unsigned char* r0 = src + static_cast<std::ptrdiff_t>(std::min(2 * y, h - 1)) * ss;
        const unsigned char* r1 = src + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, h - 1)) * ss;
        for (int x = 0; x < hw; ++x) {
            const int x0 = std::min(2 * x, w - 1) * 4, x1 = std::min(2 * x + 1, w - 1) * 4;
            for (int c = 0; c < 4; ++c) {
                // The added 2 rounds to nearest: 255, 255, 0 and 0 give 512 / 4 = 128. Texels are
                // premultiplied, so a plain mean per byte needs no weighing by alpha.
                dst[static_cast<std::ptrdiff_t>(y) * ds + x * 4 + c] =
                    static_cast<unsigned char>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
            }
        }
    }
    cairo_surface_mark_dirty(to);
    return to;
}

}  // namespace

// Index i of reduced_ holds level i + 1, and the walk adds a level when it reaches the end. Level
// 3 of a 100 by 40 image makes 50 by 20, 25 by 10 and 13 by 5. The surface returned still belongs
// to the texture.
cairo_surface_t* CairoTexture::reduced(int level) const {
    cairo_surface_t* at = surface_;
    for (int i = 0; i < level; ++i) {
        if (cairo_image_surface_get_width(at) <= 1 && cairo_image_surface_get_height(at) <= 1) break;
        if (static_cast<std::size_t>(i) == reduced_.size()) reduced_.push_back(halved(at));
        at = reduced_[static_cast<std::size_t>(i)];
    }
    return at;
}

namespace {

// Lower-cases the characters of s only, so the suffix must be given in lower case. The size test
// comes first because std::equal would otherwise read past the start of s.
bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(), [](char a, char b) {
               return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
           });
}

// An image without transparency (a JPEG): its pixels converted straight
// into Cairo's, opaque, so nothing is to premultiply.
cairo_surface_t* opaqueSurface(SDL_Surface* loaded) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, loaded->w, loaded->h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_flush(surface);
    SDL_LockSurface(loaded);
    // ARGB8888 and Cairo's ARGB32 are both native-endian words with alpha on top, so SDL can write
    // straight into the surface.
    const int converted = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                            SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surface),
                                            cairo_image_surface_get_stride(surface));
    SDL_UnlockSurface(loaded);
    if (converted != 0) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// A palette can hold transparent entries and a colour key makes one colour transparent, so both
// take the premultiplying way.
bool isOpaque(SDL_Surface* s) {
    const Uint32 format = s->format->format;
    return !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format) && !SDL_HasColorKey(s);
}

// Any other format through SDL_image, premultiplied into Cairo's layout.
cairo_surface_t* loadWithSdlImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    if (isOpaque(loaded)) {
        cairo_surface_t* surface = opaqueSurface(loaded);
        SDL_FreeSurface(loaded);
        return surface;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        unsigned char* out = cairo_image_surface_get_data(surface);
        const int outStride = cairo_image_surface_get_stride(surface);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            const auto* in =
                static_cast<const unsigned char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
            for (int x = 0; x < argb->w; ++x) {
                std::uint32_t p = 0;
                std::memcpy(&p, in + 4 * x, 4);
                const std::uint32_t a = p >> 24;
                // Rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. A channel of 255
                // gives exactly a, so no colour exceeds its alpha.
                auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                const std::uint32_t q =
                    (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
                std::memcpy(out + static_cast<std::ptrdiff_t>(y) * outStride + 4 * x, &q, 4);
            }
        }
        SDL_UnlockSurface(argb);
        cairo_surface_mark_dirty(surface);
    }
    SDL_FreeSurface(argb);
    return surface;
}

}  // namespace

std::shared_ptr<CairoTexture> CairoTexture::load(const std::string& path) {
    cairo_surface_t* surface =
        endsWith(path, ".png") ? cairo_image_surface_create_from_png(path.c_str()) : loadWithSdlImage(path);
    if (!surface) return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::make_shared<CairoTexture>(surface);
}

// The reference points into resolved_ and survives the map's growth, but markUnreadable empties
// that same string. A missing file is stored too, so later calls neither look for it nor log
// again.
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

// Needs an earlier resolve of the same path; an unknown or already empty entry is left alone,
// which keeps the log to one line.
void ImageFileResolver::markUnreadable(const std::string& imagePath) {
    auto it = resolved_.find(imagePath);
    if (it == resolved_.end() || it->second.empty()) return;
    log_.print("image cannot be read: " + it->second);
    it->second.clear();
}

void useCairoTextures(TextureCache& cache) {
    cache.setLoader([](const std::string& path) -> std::shared_ptr<Texture> { return CairoTexture::load(path); });
}

}  // namespace engine
