#pragma once
// The software renderer: the engine's display tree drawn with Cairo onto an
// image surface of the screen's pixel size (the content scaled evenly, as
// the content area says), over black. Needs no display.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/cairo-painter.h"
#include "platform/cairo-texture.h"
#include "platform/renderer.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Engine;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

class SoftwareRenderer : public Renderer {
public:
    explicit SoftwareRenderer(Engine& engine);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    void renderFrame() override;
    bool saveScreenshot(const std::filesystem::path& file, std::string* error) override;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // A pixel of the last frame (straight, not premultiplied); black outside.
    Rgba pixel(int x, int y) const;
    // The frame's pixels (Cairo ARGB32), for the window to show.
    cairo_surface_t* surface() const { return surface_; }

private:
    Engine& engine_;
    int width_;
    int height_;
    cairo_surface_t* surface_;
    ImageFileResolver files_;
    CairoPainter painter_;
};

// Writes a Cairo image surface as PNG.
bool writePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error);

}  // namespace engine
