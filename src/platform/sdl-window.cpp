#include "platform/sdl-window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <cairo.h>

#include "platform/render-software.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int frameW, int frameH,
                                           std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    w->videoStarted_ = true;
    // With no display SDL falls back to drawing off screen; nobody would see
    // that window, so it counts as no display unless asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        if (error) *error = "no X11 or Wayland display was found";
        return nullptr;
    }
    w->frameW_ = std::max(frameW, 1);
    w->frameH_ = std::max(frameH, 1);

    // The window starts at the frame's size, shrunk evenly to the desktop.
    int width = w->frameW_, height = w->frameH_;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, 0.95 * usable.w / width, 0.9 * usable.h / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) return fail("cannot open a window");
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    w->accelerated_ = w->renderer_ != nullptr;
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) return fail("cannot draw in the window");
    // Cairo's ARGB32 is SDL's ARGB8888 (both native-endian 32-bit words).
    w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    w->frameW_, w->frameH_);
    if (!w->texture_) return fail("cannot make the frame texture");
    return w;
}

SdlWindow::~SdlWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::drawFrame() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Letterbox box = fitLetterbox(frameW_, frameH_, outW, outH);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{static_cast<int>(box.offsetX + 0.5), static_cast<int>(box.offsetY + 0.5),
                       static_cast<int>(box.width + 0.5), static_cast<int>(box.height + 0.5)};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void SdlWindow::present(cairo_surface_t* frame) {
    if (cairo_image_surface_get_width(frame) == frameW_ && cairo_image_surface_get_height(frame) == frameH_) {
        cairo_surface_flush(frame);
        SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(frame),
                          cairo_image_surface_get_stride(frame));
    }
    drawFrame();
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    // The back buffer is undefined after a present: draw the last frame
    // again, read it, then show it.
    drawFrame();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(outW, 1), std::max(outH, 1));
    cairo_surface_flush(shot);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          cairo_image_surface_get_data(shot),
                                          cairo_image_surface_get_stride(shot));
    cairo_surface_mark_dirty(shot);
    SDL_RenderPresent(renderer_);
    bool ok = false;
    if (read != 0) {
        if (error) *error = std::string("cannot read the window: ") + SDL_GetError();
    } else {
        ok = writePng(shot, file, error);
    }
    cairo_surface_destroy(shot);
    return ok;
}

Letterbox SdlWindow::mouseLetterbox() const {
    // Mouse events come in window coordinates, which differ from the
    // renderer's pixels on high-density screens.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    return fitLetterbox(frameW_, frameH_, winW, winH);
}

std::uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

bool openUrlInDesktop(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace engine
