#include "platform/sdl-window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <cairo.h>

#include "platform/render-software.h"

namespace engine {

namespace {

// Whether SDL pixels of this format are Cairo's RGB24/ARGB32 words.
bool isCairoWord(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 && format->Bmask == 0xFF;
}

SDL_Rect toSdl(const PixelRect& r, int dx, int dy) { return {r.x0 + dx, r.y0 + dy, r.width(), r.height()}; }

// Starts SDL's video. The game takes no typed text, so its window needs no
// compose table: X11 would read the locale's (thousands of lines, a
// character at a time) while the display opens, the dearest part of it. An
// empty one is named for the start only, unless the player named their own.
bool startVideo() {
    const bool ownCompose = std::getenv("XCOMPOSEFILE") == nullptr;
    if (ownCompose) ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (ownCompose) ::unsetenv("XCOMPOSEFILE");
    return started;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int frameW, int frameH, std::string* error,
                                           std::optional<Presentation> path) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (!startVideo()) return fail("no display");
    w->videoStarted_ = true;
    // With no display SDL falls back to drawing off screen; nobody would see
    // that window, so it counts as no display unless asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        if (error) *error = "no X11 or Wayland display was found";
        return nullptr;
    }
    w->screenW_ = std::max(frameW, 1);
    w->screenH_ = std::max(frameH, 1);
    w->path_ = path ? *path : choosePresentation().path;

    // The window starts at the frame's size, shrunk evenly to the desktop.
    int width = w->screenW_, height = w->screenH_;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, 0.95 * usable.w / width, 0.9 * usable.h / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    // Made once with its final flags (an SDL renderer on OpenGL would make
    // a window without them again), hidden until its first frame.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (w->path_ == Presentation::renderer) {
        w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      flags | SDL_WINDOW_OPENGL);
    } else {
        // The window surface must be the window's own pixels, not a texture
        // SDL would otherwise keep behind it through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!w->window_) {
        w->window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!w->window_) return fail("cannot open a window");
    if (w->path_ == Presentation::renderer && !w->openRenderer()) return fail("cannot draw in the window");
    if (!w->prepareFrame() && !w->frame_) return fail("cannot reach the window's pixels");
    return w;
}

bool SdlWindow::openRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    accelerated_ = renderer_ != nullptr;
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) rendererName_ = info.name;
    return true;
}

SdlWindow::~SdlWindow() {
    releaseCanvas();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::releaseCanvas() {
    if (frame_) cairo_surface_destroy(frame_);
    if (canvas_) cairo_surface_destroy(canvas_);
    if (texture_) SDL_DestroyTexture(texture_);
    frame_ = canvas_ = nullptr;
    texture_ = nullptr;
}

bool SdlWindow::prepareFrame() {
    int width = 0, height = 0;
    SDL_Surface* pixels = nullptr;
    if (path_ == Presentation::surface) {
        // SDL makes the surface again after a resize; the old one is gone.
        pixels = SDL_GetWindowSurface(window_);
        if (!pixels) return false;
        width = pixels->w;
        height = pixels->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (frame_ && pixels == windowSurface_ && width == canvasW_ && height == canvasH_) return false;
    windowSurface_ = pixels;
    makeCanvas(width, height);
    return frame_ != nullptr;
}

void SdlWindow::makeCanvas(int width, int height) {
    releaseCanvas();
    canvasW_ = width;
    canvasH_ = height;
    if (windowSurface_ && isCairoWord(windowSurface_->format)) {
        // Drawn straight into the window's pixels.
        canvas_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(windowSurface_->pixels),
                                                      CAIRO_FORMAT_RGB24, width, height, windowSurface_->pitch);
    } else {
        canvas_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (renderer_) {
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        }
    }
    if (cairo_surface_status(canvas_) != CAIRO_STATUS_SUCCESS || (renderer_ && !texture_ && !windowSurface_)) {
        releaseCanvas();
        return;
    }
    // The bars are black; the frame inside them is the screen's, scaled.
    cairo_t* cr = cairo_create(canvas_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    const Letterbox box = fitLetterbox(screenW_, screenH_, width, height);
    frameX_ = std::clamp(static_cast<int>(std::lround(box.offsetX)), 0, width - 1);
    frameY_ = std::clamp(static_cast<int>(std::lround(box.offsetY)), 0, height - 1);
    const int fw = std::clamp(static_cast<int>(std::lround(box.width)), 1, width - frameX_);
    const int fh = std::clamp(static_cast<int>(std::lround(box.height)), 1, height - frameY_);
    const int stride = cairo_image_surface_get_stride(canvas_);
    frame_ = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(canvas_) + static_cast<std::ptrdiff_t>(frameY_) * stride + frameX_ * 4,
        cairo_image_surface_get_format(canvas_), fw, fh, stride);
}

void SdlWindow::showOnce() {
    if (shown_) return;
    shown_ = true;
    SDL_ShowWindow(window_);
}

void SdlWindow::present(const DamageRegion& damage) {
    if (!canvas_ || damage.empty()) return;
    if (!shown_) {
        presentAll();
        return;
    }
    cairo_surface_flush(canvas_);
    ++presents_;
    std::vector<SDL_Rect> rects;
    for (const PixelRect& r : damage.rects()) rects.push_back(toSdl(r, frameX_, frameY_));
    const unsigned char* data = cairo_image_surface_get_data(canvas_);
    const int stride = cairo_image_surface_get_stride(canvas_);
    auto at = [&](const SDL_Rect& r) { return data + static_cast<std::ptrdiff_t>(r.y) * stride + r.x * 4; };
    if (path_ == Presentation::surface) {
        if (!isCairoWord(windowSurface_->format)) {
            for (const SDL_Rect& r : rects) {
                SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, at(r), stride, windowSurface_->format->format,
                                  static_cast<unsigned char*>(windowSurface_->pixels) +
                                      static_cast<std::ptrdiff_t>(r.y) * windowSurface_->pitch +
                                      r.x * windowSurface_->format->BytesPerPixel,
                                  windowSurface_->pitch);
            }
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    for (const SDL_Rect& r : rects) SDL_UpdateTexture(texture_, &r, at(r), stride);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::presentAll() {
    if (!canvas_) return;
    showOnce();
    // The whole window, bars included: the frame's rectangle is moved back
    // by the frame's corner.
    DamageRegion whole({-frameX_, -frameY_, canvasW_ - frameX_, canvasH_ - frameY_});
    whole.addAll();
    present(whole);
}

bool SdlWindow::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    if (!canvas_) {
        if (error) *error = "the window has no frame";
        return false;
    }
    if (path_ == Presentation::surface) return writePng(canvas_, file, error);
    // The renderer's pixels, read back: the back buffer is undefined after
    // a present, so the last frame is drawn again, read, then shown.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, canvasW_, canvasH_);
    cairo_surface_flush(shot);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          cairo_image_surface_get_data(shot), cairo_image_surface_get_stride(shot));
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
    // window's pixels on high-density screens.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    return fitLetterbox(screenW_, screenH_, winW, winH);
}

std::uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

bool openUrlInDesktop(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

void showDesktopMessageBox(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace engine
