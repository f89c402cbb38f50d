/*
 * Draws turned or scaled images by writing bilinear samples straight into the target surface's
 * pixels, with integer arithmetic modelled on pixman's. The two entry points check the operator,
 * then give paintSamples a small function that blends one pixel: one draws the image at an
 * opacity, the other a plain colour through the image's alpha. paintSamples makes all its checks
 * before it writes anything, so after a false the caller can still draw the image through Cairo.
 * It then walks each clip rectangle row by row, stepping through the texels in fixed point.
 */
#include "platform/cairo-turned-image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include <cairo.h>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
// Makes paintTurnedImage blend with sampleOver instead of interpolate, scaled and over.
// paintCoverage uses the integer helpers either way.
#define PRISMORA_TURNED_SSE2 1
#endif

#include "platform/color.h"
#include "platform/damage-region.h"

namespace engine {

namespace {

// Two channels at a time (the even bytes of a word) times a / 255, rounded
// as pixman does.
std::uint32_t mulEvenBytes(std::uint32_t x, std::uint32_t a) {
    // Each channel has a 16-bit lane to itself, and 255 * 255 + 128 = 65153 still fits, so nothing
    // carries into the neighbour. For 200 times 128: 25600 + 128 = 25728, plus 25728 >> 8 = 100
    // makes 25828, and >> 8 gives 100.
    std::uint32_t t = (x & 0xFF00FF) * a + 0x800080;
    return ((t + ((t >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
}

// x + y on the even bytes, each held to 255.
std::uint32_t addEvenBytes(std::uint32_t x, std::uint32_t y) {
    std::uint32_t t = x + y;
    // A sum past 255 sets bit 8 of its lane; taking that bit from the constant leaves 0xFF in the
    // low byte, which the OR turns into 255. For 200 + 100 = 0x12C the byte becomes 0xFF. Without
    // a carry the constant's own bit lies outside the final mask and vanishes. Both inputs must
    // have their odd bytes clear.
    t |= 0x10000100 - ((t >> 8) & 0xFF00FF);
    return t & 0xFF00FF;
}

// Every channel of x times a / 255.
[[maybe_unused]] std::uint32_t scaled(std::uint32_t x, std::uint32_t a) {
    return mulEvenBytes(x, a) | (mulEvenBytes(x >> 8, a) << 8);
}

// Premultiplied s over d.
[[maybe_unused]] std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    // The share of d that stays: at a source alpha of 128 it is 127, so a channel of 200 in d
    // keeps 100 before s is added.
    const std::uint32_t keep = 255 - (s >> 24);
    const std::uint32_t even = addEvenBytes(mulEvenBytes(d, keep), s & 0xFF00FF);
    const std::uint32_t odd = addEvenBytes(mulEvenBytes(d >> 8, keep), (s >> 8) & 0xFF00FF);
    return even | (odd << 8);
}

// pixman's bilinear interpolation: 7-bit weights, two channels to a 64-bit
// product, each truncated.
[[maybe_unused]] std::uint32_t interpolate(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
                                           std::uint64_t dx, std::uint64_t dy) {
    // Doubling the 7-bit weights makes the four products sum to 65536, so the shift by 16 at the
    // end divides by the total. With dx 64 and dy 0, 255 beside 0 gives 255 * 32768 >> 16 = 127.
    dx <<= 1;
    dy <<= 1;
    const std::uint64_t wbr = dx * dy, wtr = dx * (256 - dy), wbl = (256 - dx) * dy, wtl = (256 - dx) * (256 - dy);
    // A channel times its weight needs 24 bits. Alpha and blue already lie 24 bits apart, and rg
    // moves red up to bit 32 to stand clear of green at bit 8, so two channels share one product
    // without overlapping.
    auto ab = [](std::uint64_t p) { return p & 0xFF0000FFull; };
    auto rg = [](std::uint64_t p) { return ((p << 16) & 0x000000FF00000000ull) | (p & 0x0000FF00ull); };
    std::uint64_t f = ab(tl) * wtl + ab(tr) * wtr + ab(bl) * wbl + ab(br) * wbr;
    std::uint64_t r = f & 0x0000FF0000FF0000ull;
    f = rg(tl) * wtl + rg(tr) * wtr + rg(bl) * wbl + rg(br) * wbr;
    r |= ((f >> 16) & 0x000000FF00000000ull) | (f & 0xFF000000ull);
    return static_cast<std::uint32_t>(r >> 16);
}

#if defined(__SSE2__) && defined(__x86_64__)
// The same bilinear sample and blend, a pixel's four channels at once.
// Weights of 7 bits (pixman's), so every product fits its lane.
[[gnu::always_inline]] inline std::uint32_t sampleOver(std::uint64_t top, std::uint64_t bottom, std::uint32_t dx,
                                                       std::uint32_t dy, std::uint32_t alpha, std::uint32_t dest) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bottom)), zero);
    // Blends the upper and lower rows first, for the left and right texels together. The weights
    // sum to 128, so a lane reaches at most 255 * 128 = 32640, which stays positive in the signed
    // 16-bit lanes that _mm_madd_epi16 reads.
    const __m128i column = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(128 - dy))),
                                         _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(dy))));
    // Left and right of each channel side by side, then weighed across.
    const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
    // The low half of each 32-bit lane weighs the left texel, the high half the right one, in the
    // order the unpack above leaves them.
    const __m128i across = _mm_set1_epi32(static_cast<int>(((dx & 0xFFFF) << 16) | (128 - dx)));
    // The two weighings total 128 * 128 = 2^14, hence the shift. It truncates as interpolate does,
    // whose weights are four times as large and shifted by two bits more.
    __m128i s = _mm_srli_epi32(_mm_madd_epi16(pairs, across), 14);
    s = _mm_packs_epi32(s, zero);  // four 16-bit channels
    auto div255 = [](__m128i v) {  // v / 255, rounded as pixman does
        v = _mm_add_epi16(v, _mm_set1_epi16(0x80));
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    // Opacity scales alpha and colour alike because the sample is premultiplied. At 255 the
    // multiplication would change nothing.
    if (alpha < 255) s = div255(_mm_mullo_epi16(s, _mm_set1_epi16(static_cast<short>(alpha))));
    const std::uint32_t sa = static_cast<std::uint32_t>(_mm_extract_epi16(s, 3));
    // All four channels must be zero: a premultiplied sample with no alpha but some colour still
    // adds light to the pixel below.
    if (sa == 0 && _mm_cvtsi128_si64(s) == 0) return dest;
    // Nothing of the destination would stay under an opaque sample, so the blend is skipped.
    if (sa == 255) return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, zero)));
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dest)), zero);
    const __m128i kept = div255(_mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(255 - sa))));
    return static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(kept, zero), _mm_packus_epi16(s, zero))));
}
#endif

// The source's texels, transparent outside.
struct Texels {
    // Points at the frame's first texel, not the sheet's, while stride is the whole sheet's. Width
    // and height are the frame's, so at() answers transparent for neighbouring frames on the sheet
    // instead of letting them bleed in.
    const unsigned char* data;
    int stride;
    int width;
    int height;

    [[gnu::always_inline]] std::uint32_t at(std::int64_t x, std::int64_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return word(x, y);
    }
    // Checks no bounds; at() does so before calling it.
    std::uint32_t word(std::int64_t x, std::int64_t y) const {
        std::uint32_t p;
        std::memcpy(&p, data + y * stride + x * 4, 4);
        return p;
    }
    // The texels (x, y) and (x + 1, y), the first in the low half, and the
    // two below them.
    [[gnu::always_inline]] void rows(std::int64_t x, std::int64_t y, std::uint64_t& top, std::uint64_t& bottom) const {
        // Eight bytes are read from each of two rows, so all four texels must lie inside the
        // frame. In a frame 68 wide, x = 67 or x = -1 takes the slower way, where the texel
        // outside counts as 0 and the edge fades out.
        if (x >= 0 && y >= 0 && x + 1 < width && y + 1 < height) {
            const unsigned char* p = data + y * stride + x * 4;
            std::memcpy(&top, p, 8);
            std::memcpy(&bottom, p + stride, 8);
        } else {
            top = at(x, y) | (std::uint64_t{at(x + 1, y)} << 32);
            bottom = at(x, y + 1) | (std::uint64_t{at(x + 1, y + 1)} << 32);
        }
    }
};

// The device pixels [lo, hi) of a row where s = a * (x + 0.5) + b lies in
// (from, to): outside them every sample is transparent.
void narrow(double a, double b, double from, double to, double& lo, double& hi) {
    // With no change along the row, s equals b at every pixel, so the row is kept whole or dropped
    // whole; hi = lo marks it empty.
    if (a == 0) {
        if (b <= from || b >= to) hi = lo;
        return;
    }
    // Solves s for x at both limits; a negative a runs the other way, so the ends swap. With a =
    // 0.5, b = 0 and limits -0.5 and 68.5 the ends are -1.5 and 136.5, widened to -2 and 138. The
    // widening keeps rounding from losing an edge pixel, and lo and hi only ever move inwards.
    double x0 = (from - b) / a - 0.5, x1 = (to - b) / a - 0.5;
    if (a < 0) std::swap(x0, x1);
    lo = std::max(lo, std::floor(x0));
    hi = std::min(hi, std::ceil(x1) + 1);
}

// The clip as whole device pixels, or false.
bool deviceClip(cairo_t* cr, std::vector<PixelRect>& out) {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    // Cairo reports the clip in user space, so the matrix is set to identity to get device pixels,
    // then put back before anything can return.
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_set_matrix(cr, &user);
    // Cairo gives an error status for a clip that is not made of rectangles it can list; the list
    // must be destroyed even then.
    const bool ok = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        out.push_back({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                       static_cast<int>(r.y + r.height)});
    }
    cairo_rectangle_list_destroy(list);
    return ok;
}

}  // namespace

namespace {

// Draws through `pixel(top, bottom, dx, dy, dest)` (the two texel pairs of a
// bilinear sample, its 7-bit weights, the device pixel; answers the new
// pixel) every device pixel of the clip whose sample of `frame` is not all
// transparent, the current matrix mapping the frame's pixels to the device.
// False, having drawn nothing, where the target, the source, the clip or the
// scale is not one it can stand in for Cairo with.
template <class Pixel>
bool paintSamples(cairo_t* cr, cairo_surface_t* image, const PixelRect& frame, Pixel&& pixel) {
    // The group target is the surface Cairo is drawing to at the moment, which inside a pushed
    // group is not the context's original one.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    // Pixels are addressed by device coordinates directly, which holds only without an offset or
    // scale on the surface.
    if (offsetX != 0 || offsetY != 0 || scaleX != 1 || scaleY != 1) return false;
    if (cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return false;
    // The fast reads in Texels check against the frame alone, so the frame itself must lie within
    // the image.
    if (frame.empty() || frame.x0 < 0 || frame.y0 < 0 || frame.x1 > cairo_image_surface_get_width(image) ||
        frame.y1 > cairo_image_surface_get_height(image))
        return false;

    cairo_matrix_t toTexels;
    cairo_get_matrix(cr, &toTexels);
    // The inverse takes a device pixel back to a texel; a matrix that flattens the image has none.
    if (cairo_matrix_invert(&toTexels) != CAIRO_STATUS_SUCCESS) return false;
    // These are the texels stepped over per device pixel, across and down; an image drawn at half
    // size steps 2. Past the limit the four texels of a sample would stand for too many.
    if (std::hypot(toTexels.xx, toTexels.yx) > kBilinearReach || std::hypot(toTexels.xy, toTexels.yy) > kBilinearReach)
        return false;
    std::vector<PixelRect> clips;
    // The last check that can fail. An empty clip list passes, and the function returns true with
    // no pixel touched.
    if (!deviceClip(cr, clips)) return false;

    cairo_surface_flush(image);
    const int sourceStride = cairo_image_surface_get_stride(image);
    const Texels texels{cairo_image_surface_get_data(image) + frame.y0 * sourceStride + frame.x0 * 4, sourceStride,
                        frame.width(), frame.height()};
    cairo_surface_flush(target);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const PixelRect surface{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    constexpr double kFixed = 65536;
    // Steps are in 1/65536 of a texel. Each is off by at most half a unit, so after 1000 pixels
    // the position has drifted by less than 0.01 texel, and every row starts afresh from doubles.
    const auto stepU = static_cast<std::int64_t>(std::llround(toTexels.xx * kFixed));
    const auto stepV = static_cast<std::int64_t>(std::llround(toTexels.yx * kFixed));

    // The frame's whole-pixel box on the device: nothing is drawn outside.
    double boxX0 = std::numeric_limits<double>::max(), boxY0 = boxX0, boxX1 = -boxX0, boxY1 = -boxX0;
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    // A turned frame can have its extremes at any corner, so all four are mapped.
    for (const auto& [cx, cy] :
         {std::pair{0, 0}, {texels.width, 0}, {0, texels.height}, {texels.width, texels.height}}) {
        double dx = cx, dy = cy;
        cairo_matrix_transform_point(&toDevice, &dx, &dy);
        boxX0 = std::min(boxX0, dx);
        boxY0 = std::min(boxY0, dy);
        boxX1 = std::max(boxX1, dx);
        boxY1 = std::max(boxY1, dy);
    }
    // Clamped first because converting a double outside int's range is undefined.
    auto side = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    // One pixel is added on each side, then the box is cut to the surface; this cut is what keeps
    // every write below inside the target's memory.
    const PixelRect box = PixelRect{side(std::floor(boxX0)) - 1, side(std::floor(boxY0)) - 1,
                                    side(std::ceil(boxX1)) + 1, side(std::ceil(boxY1)) + 1}
                              .intersection(surface);
    for (const PixelRect& clip : clips) {
        const PixelRect area = clip.intersection(box);
        if (area.empty()) continue;
        bool drew = false;
        for (int y = area.y0; y < area.y1; ++y) {
            // Texel coordinates of the row's pixel centres, a half texel back
            // to the bilinear sample's corner, as pixman counts them.
            const double rowU = toTexels.xy * (y + 0.5) + toTexels.x0;
            const double rowV = toTexels.yy * (y + 0.5) + toTexels.y0;
            double lo = area.x0, hi = area.x1;
            // The first texel's centre is at 0.5 and a sample reaches one texel either way, so its
            // influence starts at -0.5 and the last one's ends at width + 0.5.
            narrow(toTexels.xx, rowU, -0.5, texels.width + 0.5, lo, hi);
            narrow(toTexels.yx, rowV, -0.5, texels.height + 0.5, lo, hi);
            if (hi <= lo) continue;
            const int from = static_cast<int>(lo), to = static_cast<int>(hi);
            // With the image unturned, unscaled and at the origin, pixel 10 gives 10.5 - 0.5 = 10:
            // texel 10 with weight 0 for its neighbour, an exact copy.
            auto u = static_cast<std::int64_t>(std::llround((toTexels.xx * (from + 0.5) + rowU - 0.5) * kFixed));
            auto v = static_cast<std::int64_t>(std::llround((toTexels.yx * (from + 0.5) + rowV - 0.5) * kFixed));
            unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = from; x < to; ++x, u += stepU, v += stepV) {
                // The shift rounds down for negative positions too: u = -16384, a quarter texel
                // left of zero, gives texel -1 and a weight of 96 / 128 towards texel 0.
                const std::int64_t tx = u >> 16, ty = v >> 16;
                std::uint64_t top, bottom;
                texels.rows(tx, ty, top, bottom);
                // Neither pixel function changes the destination for an empty sample, so skipping
                // it only saves work.
                if ((top | bottom) == 0) continue;
                const auto dx = static_cast<std::uint32_t>((u >> 9) & 0x7F),
                           dy = static_cast<std::uint32_t>((v >> 9) & 0x7F);
                std::uint32_t d;
                std::memcpy(&d, row + x * 4, 4);
                d = pixel(top, bottom, dx, dy, d);
                std::memcpy(row + x * 4, &d, 4);
                drew = true;
            }
        }
        // Cairo must hear of pixels written directly. The whole area is reported rather than the
        // exact pixels.
        if (drew) cairo_surface_mark_dirty_rectangle(target, area.x0, area.y0, area.width(), area.height());
    }
    return true;
}

// The alpha of a bilinear sample, weighed as pixman weighs it.
[[gnu::always_inline]] inline std::uint32_t sampleAlpha(std::uint64_t top, std::uint64_t bottom, std::uint32_t dx,
                                                        std::uint32_t dy) {
    // Alpha is the top byte of each texel, so the left one sits at bit 24 of the pair and the
    // right one at bit 56. The sum is at most 255 * 65536, which fits 32 bits.
    const auto a = [](std::uint64_t pair, int i) { return static_cast<std::uint32_t>(pair >> (24 + 32 * i)) & 0xFF; };
    const std::uint32_t wx = dx << 1, wy = dy << 1;
    const std::uint32_t f = a(top, 0) * (256 - wx) * (256 - wy) + a(top, 1) * wx * (256 - wy) +
                            a(bottom, 0) * (256 - wx) * wy + a(bottom, 1) * wx * wy;
    return f >> 16;
}

}  // namespace

// Answers true when the image is dealt with, false when the caller must draw it. Only the Over
// operator is taken, since the pixel functions blend no other way.
bool paintTurnedImage(cairo_t* cr, cairo_surface_t* image, const PixelRect& frame, double opacity) {
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    const std::uint32_t alpha = static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    // An opacity that rounds to 0, such as 0.001, is done without looking at the target at all.
    if (alpha == 0) return true;
    return paintSamples(cr, image, frame,
                        [alpha](std::uint64_t top, std::uint64_t bottom, std::uint32_t dx, std::uint32_t dy,
                                std::uint32_t d) {
#ifdef PRISMORA_TURNED_SSE2
                            return sampleOver(top, bottom, dx, dy, alpha, d);
#else
                            std::uint32_t s = interpolate(static_cast<std::uint32_t>(top),
                                                          static_cast<std::uint32_t>(top >> 32),
                                                          static_cast<std::uint32_t>(bottom),
                                                          static_cast<std::uint32_t>(bottom >> 32), dx, dy);
                            if (alpha < 255) s = scaled(s, alpha);
                            return (s >> 24) == 255 ? s : over(s, d);
#endif
                        });
}

// The image's colours are ignored and its alpha alone decides how much of the colour lands on each
// pixel.
bool paintCoverage(cairo_t* cr, cairo_surface_t* image, const PixelRect& frame, const Color& colour) {
    const cairo_operator_t op = cairo_get_operator(cr);
    if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_ADD) return false;
    // The colour premultiplied, as Cairo's solid source holds it.
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    const std::uint32_t a = channel(colour.a);
    // Colour and alpha are multiplied as doubles and rounded once: red 1 at alpha 0.5 gives 128
    // for both bytes.
    const std::uint32_t premultiplied = (a << 24) | (channel(colour.r * colour.a) << 16) |
                                        (channel(colour.g * colour.a) << 8) | channel(colour.b * colour.a);
    const bool add = op == CAIRO_OPERATOR_ADD;
    return paintSamples(cr, image, frame,
                        [premultiplied, add](std::uint64_t top, std::uint64_t bottom, std::uint32_t dx,
                                             std::uint32_t dy, std::uint32_t d) {
                            const std::uint32_t coverage = sampleAlpha(top, bottom, dx, dy);
                            if (coverage == 0) return d;
                            // The premultiplied colour is weakened as a whole, alpha included, so
                            // it stays premultiplied for the blend.
                            const std::uint32_t s = coverage == 255 ? premultiplied : scaled(premultiplied, coverage);
                            if (add) {
                                // Adds the channels in two halves, each held at 255, alpha among
                                // them.
                                return addEvenBytes(s & 0xFF00FF, d & 0xFF00FF) |
                                       (addEvenBytes((s >> 8) & 0xFF00FF, (d >> 8) & 0xFF00FF) << 8);
                            }
                            return (s >> 24) == 255 ? s : over(s, d);
                        });
}

}  // namespace engine
