/*
 * Creates Cairo image surfaces, draws on them, copies between them, measures them and saves them.
 * A render starts from a blank surface and hands the painter a context already scaled to the
 * resolution; bounds and JPEG output then read the finished pixels directly, so they flush pending
 * drawing first. The extension of the path picks the format on writing.
 */
#include "raster.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace raster {

Surface blank(int width, int height) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed creation through an error surface rather than a null pointer, so the
    // status has to be asked for.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create an image of " + std::to_string(width) + " x " + std::to_string(height));
    return s;
}

Surface render(const Painter& paint, int width, int height, int scale) {
    Surface s = blank(width * scale, height * scale);
    cairo_t* cr = cairo_create(s.get());
    // With a scale of 4, a painter's line from 0 to 10 covers pixels 0 to 40, so one painter
    // serves every resolution.
    cairo_scale(cr, scale, scale);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

void blit(cairo_surface_t* dst, cairo_surface_t* src, int sx, int sy, int w, int h, int dx, int dy) {
    cairo_t* cr = cairo_create(dst);
    // SOURCE replaces the target pixels, alpha included, where the default operator would blend
    // translucent edges with what is already there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The whole source is shifted so that (sx, sy) lands on (dx, dy): with sx 10 and dx 4 its
    // origin sits at -6. The rectangle then limits what is copied.
    cairo_set_source_surface(cr, src, dx - sx, dy - sy);
    cairo_rectangle(cr, dx, dy, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
}

bool opaqueBounds(cairo_surface_t* s, int& x0, int& y0, int& x1, int& y1) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The box starts inside out, so the first visible pixel sets all four edges and an empty image
    // leaves x1 at -1. The edges are inclusive.
    x0 = w;
    y0 = h;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte.
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    return x1 >= 0;
}

namespace {

void writeJpeg(cairo_surface_t* s, const std::filesystem::path& path) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // The alpha byte is dropped. Cairo stores premultiplied colour, so the values equal
            // the real colour only where the pixel is opaque.
            line[x * 3 + 0] = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
            line[x * 3 + 1] = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
            line[x * 3 + 2] = static_cast<unsigned char>(row[x] & 0xFF);
        }
        JSAMPROW rows[1] = {line.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

}  // namespace

void write(cairo_surface_t* s, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    if (path.extension() == ".jpg") {
        writeJpeg(s, path);
        return;
    }
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace raster
