#pragma once
// Textures for the Cairo renderers: image files loaded into Cairo image
// surfaces, shared through the engine's texture cache by resolved path.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/texture-cache.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

struct ContentArea;
class Log;
class ResourceReader;

class CairoTexture : public Texture {
public:
    // Takes over one reference of the surface.
    explicit CairoTexture(cairo_surface_t* surface);
    ~CairoTexture() override;
    CairoTexture(const CairoTexture&) = delete;
    CairoTexture& operator=(const CairoTexture&) = delete;

    int pixelWidth() const override;
    int pixelHeight() const override;
    cairo_surface_t* surface() const { return surface_; }
    // The image halved `level` times (level 0 is the image itself), each
    // texel the mean of the four below it, made on first use and kept. A
    // texture drawn far below its size is drawn from the level nearest it:
    // Cairo's filter for a strong reduction weighs every texel under each
    // pixel, dear for many small copies (a particle effect's sparks). Stops
    // at one texel a side.
    cairo_surface_t* reduced(int level) const;

    // An image file as a texture: PNG through Cairo, JPEG and the rest
    // through SDL_image. Null when it cannot be read.
    static std::shared_ptr<CairoTexture> load(const std::string& path);

private:
    cairo_surface_t* surface_;
    mutable std::vector<cairo_surface_t*> reduced_;  // levels 1, 2, ...
};

// Finds the file an image path stands for: the "@2x"/"@4x" variant the
// content scale asks for when it exists, else the plain file, under the
// resource root. A path with no file behind it logs one line, once.
class ImageFileResolver {
public:
    ImageFileResolver(const ContentArea& content, const ResourceReader& resources, Log& log)
        : content_(content), resources_(resources), log_(log) {}

    // The full path to load, or empty when there is no such file.
    const std::string& resolve(const std::string& imagePath);
    // The file was found but could not be read: log it once and draw nothing
    // from it from now on.
    void markUnreadable(const std::string& imagePath);

private:
    const ContentArea& content_;
    const ResourceReader& resources_;
    Log& log_;
    std::unordered_map<std::string, std::string> resolved_;
};

// Makes the cache load Cairo textures (the same loader for every Cairo renderer).
void useCairoTextures(TextureCache& cache);

}  // namespace engine
