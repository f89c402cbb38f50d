// A frozen piece is drawn as the piece with the "BONUS" frost over it: its
// colour mark must still read through the frost, so a frozen piece stays
// recognisable (by shape too, for colour-blind players).

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <memory>

#include "art/game-sheet.h"
#include "art/sheet-library.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The frame cut out of the sheet image, optionally with another frame
// painted over it, as the game draws a frozen piece.
Surface composite(cairo_surface_t* sheet, const art::SheetFrame& base, const art::SheetFrame* over) {
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, base.width, base.height), cairo_surface_destroy);
    cairo_t* cr = cairo_create(out.get());
    for (const art::SheetFrame* f : {&base, over}) {
        if (!f) continue;
        cairo_set_source_surface(cr, sheet, -f->x, -f->y);
        cairo_rectangle(cr, 0, 0, base.width, base.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

// The spread (standard deviation) of luminance in the middle half of the
// image, where a piece's mark is: how much its mark stands out of its body.
double markContrast(cairo_surface_t* image) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const auto* px = data + y * stride + x * 4;  // premultiplied B, G, R, A
            const double lum = (0.0722 * px[0] + 0.7152 * px[1] + 0.2126 * px[2]) / 255;
            sum += lum;
            sumSq += lum * lum;
            ++n;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sumSq / n - mean * mean));
}

TEST(FrozenPiece, TheMarkOfEveryColourShowsThroughTheFrost) {
    art::SheetInfoLibrary library(art::builtAssetsRoot());
    auto info = library.load("images.game.game-assets");
    ASSERT_TRUE(info) << library.lastError();
    const auto file = art::builtAssetsRoot() / "images/game/game-assets.png";
    Surface sheet(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(sheet.get()), CAIRO_STATUS_SUCCESS);
    const art::SheetFrame* frost = info->findFrame("BONUS");
    ASSERT_TRUE(frost);
    for (int skin = 1; skin <= art::kSkinCount; ++skin)
        for (int value = 1; value <= art::kColourCount; ++value) {
            SCOPED_TRACE(art::pieceFrameName(skin, value));
            const art::SheetFrame* piece = info->findFrame(art::pieceFrameName(skin, value));
            ASSERT_TRUE(piece);
            const double plain = markContrast(composite(sheet.get(), *piece, nullptr).get());
            const double frozen = markContrast(composite(sheet.get(), *piece, frost).get());
            ASSERT_GT(plain, 0.05);  // the piece has a mark to keep
            EXPECT_GE(frozen, plain * 0.5);
        }
}

}  // namespace
