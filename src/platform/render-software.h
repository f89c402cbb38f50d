#pragma once
// The software renderer: the engine's display tree drawn with Cairo onto an
// image surface, the screen's frame scaled evenly to the surface as the
// content area says, over black. Needs no display.
//
// By default it draws on a surface of its own of the screen's pixel size,
// and every frame whole (screenshots, tests). A window hands it its own
// pixels instead (setTarget) and asks for only what changed (renderChanges):
// a damage tracker compares the tree with the last frame drawn and the
// painter redraws those pixels alone, so a still frame costs one walk.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/cairo-painter.h"
#include "platform/cairo-texture.h"
#include "platform/content-area.h"
#include "platform/damage-tracker.h"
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

    // The whole frame, drawn again.
    void renderFrame() override;
    // Only what changed since the last frame drawn (whole or in part); the
    // pixels drawn, empty when nothing changed. The first frame on a target
    // is whole.
    const DamageRegion& renderChanges();
    // Above this share of the frame's pixels damaged, renderChanges draws
    // the frame whole: one walk of the tree then costs less than a walk per
    // rectangle over nearly all of it (bench_render's ChangesAgainstWhole).
    // It still answers the damage, all a window has to show again: the
    // pixels around it come out as they were.
    void setWholeFrameShare(double share) { wholeFrameShare_ = share; }
    static constexpr double kWholeFrameShare = 0.5;
    bool saveScreenshot(const std::filesystem::path& file, std::string* error) override;

    // Draws from now on into `target`, a Cairo image surface (ARGB32 or
    // RGB24) of any size that the caller owns and keeps alive while it is
    // set: the screen's frame scaled to it. Null goes back to the renderer's
    // own surface of the screen's size.
    void setTarget(cairo_surface_t* target);

    int pixelWidth() const;
    int pixelHeight() const;
    // Pixels per content unit as drawn now.
    double pixelScale() const { return view_->area.scale(); }
    // A pixel of the last frame (straight, not premultiplied); black outside.
    Rgba pixel(int x, int y) const;
    // The frame's pixels, for a window to show.
    cairo_surface_t* surface() const;

private:
    // How the content meets the pixels: the content area at the surface's
    // size, the files for its scale, and a painter at that scale.
    struct View {
        View(const ContentArea& content, Engine& engine);
        ContentArea area;
        ImageFileResolver files;
        CairoPainter painter;
    };
    void useSize(int width, int height);
    void paint(const DamageRegion* only);
    Transform toPixels() const;

    Engine& engine_;
    cairo_surface_t* own_ = nullptr;     // made when first needed
    cairo_surface_t* target_ = nullptr;  // someone else's
    std::unique_ptr<View> view_;
    DamageTracker tracker_;
    DamageRegion damage_;
    double wholeFrameShare_ = kWholeFrameShare;
};

// Writes a Cairo image surface as PNG.
bool writePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error);

}  // namespace engine
