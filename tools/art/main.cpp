// prismora-art: draws every image of the game, packs the sheets and writes
// the packed images, their descriptors, the strips, the single images, the
// font links and a contact sheet of everything into the build tree.
//
//   prismora-art --out DIR --strings DIR [--contact FILE] [--fonts DIR] [--stamp FILE]
//
// --strings is the folder of the compiled catalogues ("fr.mo", ...), whose
// words the localized word buttons show.

#include <fontconfig/fontconfig.h>

#include "platform/font-faces.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "art-kit.h"
#include "art/game-sheet.h"
#include "art/sheet-catalogue.h"
#include "frame-art.h"
#include "piece-art.h"
#include "raster.h"
#include "sheet-builder.h"

namespace fs = std::filesystem;

namespace {

// An empty path means the option was not given. parse() insists on out and strings; the other
// three each switch on an optional step in main() when set.
struct Options {
    fs::path out;
    fs::path contact;
    fs::path fonts;
    fs::path stamp;
    fs::path strings;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes exactly one value, so this check comes before the name is looked at:
        // an unknown word at the very end is reported as a missing value. When an option is
        // repeated, the last value wins.
        if (i + 1 >= argc) throw std::invalid_argument("missing value after " + arg);
        const fs::path value = argv[++i];
        if (arg == "--out")
            o.out = value;
        else if (arg == "--contact")
            o.contact = value;
        else if (arg == "--fonts")
            o.fonts = value;
        else if (arg == "--stamp")
            o.stamp = value;
        else if (arg == "--strings")
            o.strings = value;
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    // Checked after the loop so that options may come in any order. An explicitly empty value
    // counts as missing too.
    if (o.out.empty()) throw std::invalid_argument("--out DIR is required");
    if (o.strings.empty()) throw std::invalid_argument("--strings DIR (the compiled catalogues) is required");
    return o;
}

// Renders one image afresh from its painter at scales 1, 2 and 4 and writes each under the name
// companionImagePath gives for that scale. Only the scale 1 surface stays in memory, for the
// contact sheet. main() runs this on several threads at once, so it touches nothing shared beyond
// its arguments.
sheetbuilder::Result buildImage(const frameart::SingleImage& image, const fs::path& out) {
    sheetbuilder::Result result;
    result.imagePath = image.path;
    for (int s : {1, 2, 4}) {
        raster::Surface surface = raster::render(image.paint, image.width, image.height, s);
        raster::write(surface.get(), out / art::companionImagePath(image.path, s));
        ++result.files;
        // The move has to follow the write, because it empties the surface that was just written
        // from.
        if (s == 1) result.plain = std::move(surface);
    }
    return result;
}

// The font files the game names, each linked to the free face that stands
// in for it (the game draws its texts with the same faces).
int linkFonts(const fs::path& dir) {
    fs::create_directories(dir);
    int linked = 0;
    for (const engine::FontFace& face : engine::fontFaces()) {
        const std::string linkName(face.file);
        // Fontconfig's pattern syntax: an installed name "Some Sans" with bold set becomes "Some
        // Sans:bold". Colons, commas and hyphens have a meaning there, so an installed name must
        // not hold them unescaped.
        const std::string name = std::string(face.installed) + (face.bold ? ":bold" : "");
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
        // Both substitutions must run before FcFontMatch: the first applies the configuration's
        // rules, the second fills in defaults for properties the pattern leaves out.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        // Fontconfig returns the nearest face, not strictly the one asked for, so a link may lead
        // to another family when the wanted one is not installed.
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        // The file string belongs to match, so it may be used only until match is destroyed below.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            const fs::path target = dir / linkName;
            std::error_code ignored;
            // create_symlink fails when the name already exists, so a link left by an earlier run
            // goes first. The error code keeps a failed removal from throwing here.
            fs::remove(target, ignored);
            fs::create_symlink(reinterpret_cast<const char*>(file), target);
            ++linked;
        } else {
            std::cerr << "prismora-art: no font for " << linkName << "; the platform's default will be used\n";
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    // Family names the game asks for, mapped onto the linked faces.
    std::ofstream conf(dir / "fonts.conf");
    // ignore_missing lets this configuration load on a system without the standard file. The names
    // below are written unescaped, so they must not contain XML's special characters.
    conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
         << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n";
    // An alias is needed only where the two names differ; it puts the installed family ahead of
    // others when the game asks for its own name.
    for (const engine::FontFace& face : engine::fontFaces())
        if (face.family != face.installed)
            conf << "  <alias><family>" << face.family << "</family><prefer><family>" << face.installed
                 << "</family></prefer></alias>\n";
    conf << "</fontconfig>\n";
    return linked;
}

// The seven colours in the nine skins at twice the size, then the same in
// grey: the marks must tell the colours apart without their hue.
sheetbuilder::Result piecesChart() {
    // At scale 2 the 34 units of a piece cover 68 pixels, which with a margin of 2 on both sides
    // fill the 72-pixel cell.
    constexpr int kCell = 72, kPad = 6;
    const int w = 7 * kCell, h = 9 * kCell;
    sheetbuilder::Result result;
    result.imagePath = "pieces by skin (rows) and colour, then without hue";
    // Room for two charts side by side with padding around and between them: 2 * 504 + 18 = 1026
    // wide and 648 + 12 = 660 high.
    result.plain = raster::blank(w * 2 + kPad * 3, h + kPad * 2);
    cairo_t* cr = cairo_create(result.plain.get());
    for (int skin = 1; skin <= 9; ++skin)
        for (int value = 1; value <= 7; ++value) {
            cairo_save(cr);
            cairo_translate(cr, kPad + (value - 1) * kCell + 2, kPad + (skin - 1) * kCell + 2);
            cairo_scale(cr, 2, 2);
            pieceart::drawPiece(cr, skin, value, 34);
            cairo_restore(cr);
        }
    cairo_destroy(cr);
    // The grey copy: luminance only.
    cairo_surface_t* s = result.plain.get();
    // Cairo may still hold pending drawing, so it is flushed before the pixels are read directly
    // and told with mark_dirty after they change.
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int shift = w + kPad;
    for (int y = 0; y < h + kPad * 2; ++y) {
        // The stride counts bytes, so it is added before the cast to 32-bit pixels, which hold
        // alpha in the top byte.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        // Reads stop at x = 509 and writes start at 510, so no pixel already turned grey is read
        // again.
        for (int x = 0; x < w + kPad; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights add up to 1000, so white stays 255 and opaque red gives 255 * 299 / 1000
            // = 76. Cairo's channels are premultiplied by alpha, and a weighted mean of them never
            // exceeds it, so alpha can be copied unchanged.
            const unsigned l = (r * 299 + g * 587 + b * 114) / 1000;
            row[x + shift] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    cairo_surface_mark_dirty(s);
    return result;
}

// The play screen as the game lays it out (512 x 384 content units, centre
// (256, 192)), drawn twice as large: the frames must meet as the layout
// expects.
raster::Surface gameScreenMock() {
    // The lookup result is dereferenced unchecked, so each name used below must exist in the
    // "game" sheet.
    const auto frame = [](const std::string& name) -> const art::FrameEntry& {
        return *art::findSheet("game")->findFrame(name);
    };
    raster::Surface page = raster::blank(1024, 768);
    cairo_t* cr = cairo_create(page.get());
    cairo_scale(cr, 2, 2);
    cairo_set_source_rgb(cr, 0.08, 0.06, 0.2);
    cairo_paint(cr);
    // Draws a frame centred on a centre-relative point at a scale.
    const auto place = [&](const raster::Painter& paint, double w, double h, double x, double y, double scale = 1) {
        cairo_save(cr);
        cairo_translate(cr, 256 + x, 192 + y);
        cairo_scale(cr, scale, scale);
        // Cairo applies the latest transform first: the frame's centre moves to the origin, is
        // scaled there, then goes to its place. Scaling therefore never shifts the centre.
        cairo_translate(cr, -w / 2, -h / 2);
        paint(cr);
        cairo_restore(cr);
    };
    const auto game = [&](const std::string& name, double x, double y, double scale = 1) {
        const art::FrameEntry& f = frame(name);
        place(frameart::gameFrame(f), f.width, f.height, x, y, scale);
    };
    const art::SheetEntry& common = *art::findSheet("common");
    const auto commonFrame = [&](const std::string& name, double x, double y) {
        const art::FrameEntry& f = *common.findFrame(name);
        place(frameart::sheetFramePainter(common, f), f.width, f.height, x, y);
    };
    // Horizontal centre of the left panel, relative to the screen centre: 256 - 190 = 66 content
    // units, or pixel 132 on the page.
    const double p = -190;
    game("hud", p, 0);
    game("power-up-grid", p, 70);
    game("BOARD", 48, 0);
    commonFrame("PLAY_SCREEN_SHOP_BUTTON", p + 29, -73);
    commonFrame("PLAY_SCREEN_MENU_BUTTON", p - 27, -73);
    game("TUMBRIX_MODE", p, -93);
    game("SCORE_BOARD_SCORE_TEXT", p, -162);
    game("SCORE_BOARD_LEVEL_TEXT", p - 27, -125);
    game("SCORE_BOARD_HEART", p + 29, -125);
    const char* grid[5][3] = {{"BOMB", "COLOR_MIX_ICON", "X_EXPLOSION"},
                              {"SLOW_DOWN", "STOP", "NUCLEAR_BOMB"},
                              {"Y_EXPLOSION", "LEFT_BLOWING", "RIGHT_BLOWING"},
                              {"BRONZE_KEY", "SILVER_KEY", "GOLD_KEY"},
                              {"BACK_WARD", "RE_ARRANGE", "LIGHTNING_BOMB"}};
    // Row positions follow the order of grid, not the order on screen. With y growing downwards,
    // the key row at -13 is the topmost and the BOMB row at 146 the lowest.
    const double rows[] = {146, 106, 66, -13, 26}, cols[] = {-227, -190, -152};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) game(grid[r][c], cols[c], rows[r], 0.8);
    // A fixed seed gives the same board on every run. The unsigned arithmetic wraps by design, and
    // the value comes from the upper bits, since the low bits of such a generator repeat quickly.
    // The first step yields 54149 after the shift, and 54149 % 7 + 1 = 5.
    unsigned seed = 11;
    for (int row = 4; row < 12; ++row)
        for (int col = 0; col < 12; ++col) {
            seed = seed * 1103515245u + 12345u;
            const int value = static_cast<int>((seed >> 16) % 7) + 1;
            // The last row stands at 145 instead of the regular -146 + 26 * 11 = 140, set slightly
            // apart from the rest, and holds only the first eight columns.
            const double y = row == 11 ? 145 : -146 + 26 * row;
            if (row == 11 && col > 7) continue;
            game(art::pieceFrameName(3, value), -95 + 26 * col, y, 0.75);
        }
    // Later drawing covers earlier drawing, so these overlays must come after the loop that fills
    // the board.
    game("BOMB", -95 + 26 * 5, -146 + 26 * 6, 0.75);
    game("BONUS", -95 + 26 * 2, -146 + 26 * 7, 0.75);
    // A frozen piece of every colour: the mark shows through the frost.
    for (int value = 1; value <= art::kColourCount; ++value) {
        game(art::pieceFrameName(3, value), -95 + 26 * (value - 1), -146 + 26 * 10, 0.75);
        game("BONUS", -95 + 26 * (value - 1), -146 + 26 * 10, 0.75);
    }
    game("GOLD_BLOCKER", -95 + 26 * 9, -146 + 26 * 8);
    game("PROCESS_BAR_part-1", 220, -12);
    game("TIME_PROGRESS_POINT", 220, -11);
    const art::FrameEntry& bar = frame("PROCESS_BAR_part-1");
    const art::FrameEntry& icon = frame("PROCESS_BAR_part-2");
    // The icon is lifted by half the bar plus three eighths of its own height, so it overlaps the
    // bar's top edge. With heights of 200 and 40 its centre lies at -126 and its bottom at -106, 6
    // units below the bar's top at -112.
    game("PROCESS_BAR_part-2", 222, -11 - (bar.height + icon.height * 0.75) / 2);
    cairo_destroy(cr);
    return page;
}

// Every plain image on one page, each under its path, on a checker that
// shows transparency.
void writeContactSheet(const std::vector<sheetbuilder::Result>& results, const fs::path& path) {
    constexpr int kWidth = 2200, kGap = 16, kLabel = 20;
    // Points into the caller's results, so that vector must not grow while the places are in use.
    struct Place {
        const sheetbuilder::Result* result;
        int x, y, w, h;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const auto& r : results) {
        const int w = cairo_image_surface_get_width(r.plain.get());
        const int h = cairo_image_surface_get_height(r.plain.get());
        // Wraps to a new row when the image would cross the right margin: at x = 1500 a 700-wide
        // image needs 2216 of 2200. The second condition keeps an image wider than the page from
        // leaving an empty row before it.
        if (x + w + kGap > kWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({&r, x, y + kLabel, w, h});
        // Narrow images still take 160 pixels, which leaves some room for the path above them.
        x += std::max(w, 160) + kGap;
        rowHeight = std::max(rowHeight, h + kLabel);
    }
    // The loop adds a row's height only on wrapping, so the last row is added here.
    const int height = y + rowHeight + kGap;
    raster::Surface page = raster::blank(kWidth, height);
    cairo_t* cr = cairo_create(page.get());
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);
    for (const Place& p : places) {
        for (int cy = 0; cy < p.h; cy += 8)
            for (int cx = 0; cx < p.w; cx += 8) {
                const bool dark = ((cx + cy) / 8) % 2;
                // Squares are clipped at the image's edge: for a width of 20 the third one is only
                // 4 wide.
                cairo_rectangle(cr, p.x + cx, p.y + cy, std::min(8, p.w - cx), std::min(8, p.h - cy));
                cairo_set_source_rgb(cr, dark ? 0.3 : 0.38, dark ? 0.3 : 0.38, dark ? 0.32 : 0.4);
                cairo_fill(cr);
            }
        cairo_set_source_surface(cr, p.result->plain.get(), p.x, p.y);
        cairo_paint(cr);
        artkit::TextStyle label;
        label.family = "DejaVu Sans";
        label.bold = false;
        label.size = 12;
        label.shadow = false;
        const std::string& name = p.result->imagePath;
        artkit::drawText(cr, name, p.x + 190, p.y - kLabel / 2.0, 380, 14, label);
    }
    cairo_destroy(cr);
    raster::write(page.get(), path);
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    try {
        const Options options = parse(argc, argv);
        // The catalogues are loaded before any job starts, so the drawing threads find the words
        // in place.
        frameart::loadWordCatalogues(options.strings);
        std::vector<std::future<sheetbuilder::Result>> jobs;
        // Each job refers to its sheet by reference, so the catalogue must be a lasting object,
        // not a temporary. The async policy starts the work at once instead of waiting for get().
        for (const art::SheetEntry& sheet : art::sheetCatalogue())
            jobs.push_back(std::async(std::launch::async,
                                      [&sheet, &options] { return sheetbuilder::buildSheet(sheet, options.out); }));
        for (const art::StripEntry& strip : art::stripCatalogue())
            jobs.push_back(std::async(std::launch::async,
                                      [&strip, &options] { return sheetbuilder::buildStrip(strip, options.out); }));
        const std::vector<frameart::SingleImage> images = frameart::singleImages();
        for (const frameart::SingleImage& image : images)
            jobs.push_back(
                std::async(std::launch::async, [&image, &options] { return buildImage(image, options.out); }));

        std::vector<sheetbuilder::Result> results;
        int files = 0;
        // Results are collected in launch order whichever job ends first, which keeps the contact
        // sheet's order stable. get() also rethrows a job's exception here, which ends the run
        // with code 1.
        for (auto& job : jobs) {
            results.push_back(job.get());
            files += results.back().files;
        }
        if (!options.fonts.empty()) files += linkFonts(options.fonts);
        if (!options.contact.empty()) {
            // Added last, so the chart appears on the contact sheet and results.back() below is
            // still the chart. These extra pages are not counted in files.
            results.push_back(piecesChart());
            writeContactSheet(results, options.contact);
            fs::path chart = options.contact;
            // The chart goes beside the contact sheet: "contact.png" gives "contact-pieces.png".
            chart.replace_filename(chart.stem().string() + "-pieces.png");
            raster::write(results.back().plain.get(), chart);
            fs::path screen = options.contact;
            screen.replace_filename(screen.stem().string() + "-screen.png");
            raster::write(gameScreenMock().get(), screen);
        }
        // Written after all other output, so a run that throws earlier leaves the stamp untouched.
        if (!options.stamp.empty()) std::ofstream(options.stamp) << "prismora-art\n";
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("prismora-art: %zu sheets, %zu strips, %zu images, %d files written in %.2f s\n",
                    art::sheetCatalogue().size(), art::stripCatalogue().size(), images.size(), files, seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prismora-art: %s\n", e.what());
        return 1;
    }
}
