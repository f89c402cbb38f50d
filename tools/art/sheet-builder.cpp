/*
 * Turns catalogue entries into image files at scales 1, 2 and 4. For a sheet, each frame is
 * rendered at all three scales, cut to one shared rectangle in content units, and packed once;
 * that single layout is multiplied by the scale for each image and its JSON descriptor. Strips
 * skip trimming and packing, because their frames sit on a fixed grid. Both return the scale 1
 * image to the caller.
 */
#include "sheet-builder.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "art/sheet-info.h"
#include "frame-art.h"
#include "packer.h"

namespace sheetbuilder {

namespace {

// The position in this list is also the index into the images of a rendered frame.
constexpr int kScales[] = {1, 2, 4};

struct RenderedFrame {
    // Points into the sheet's own frame list, so the sheet must outlive this struct.
    const art::FrameEntry* entry = nullptr;
    raster::Surface images[3];
    // The kept rectangle in content units of the untrimmed frame.
    int keepX = 0, keepY = 0, keepW = 0, keepH = 0;
};

// The union of the opaque bounds at every resolution, widened to whole
// content units so that the larger art keeps exact multiples.
void trim(RenderedFrame& f) {
    // Starts as an inverted box, which the first visible image turns into a real one.
    int ux0 = f.entry->width, uy0 = f.entry->height, ux1 = 0, uy1 = 0;
    for (int i = 0; i < 3; ++i) {
        int x0, y0, x1, y1;
        if (!raster::opaqueBounds(f.images[i].get(), x0, y0, x1, y1)) continue;
        const int s = kScales[i];
        // The near edges round down and the far edges round up to whole units. At scale 4, visible
        // pixels 5 to 9 give 5 / 4 = 1 and (9 + 4) / 4 = 3, so units 1 and 2 are kept and 3 is the
        // exclusive end.
        ux0 = std::min(ux0, x0 / s);
        uy0 = std::min(uy0, y0 / s);
        ux1 = std::max(ux1, (x1 + s) / s);
        uy1 = std::max(uy1, (y1 + s) / s);
    }
    // A rectangle without area would give the packer and the descriptor an empty frame.
    if (ux1 <= ux0 || uy1 <= uy0) {  // nothing visible: keep one unit
        ux0 = uy0 = 0;
        ux1 = uy1 = 1;
    }
    f.keepX = ux0;
    f.keepY = uy0;
    f.keepW = ux1 - ux0;
    f.keepH = uy1 - uy0;
}

void writeJson(const nlohmann::json& data, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << data.dump(1) << '\n';
    // A failed open leaves the stream in a failed state too, so this one check also covers a file
    // that could not be created.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path descriptorPath(const std::filesystem::path& root, const std::string& module) {
    const auto file = art::descriptorFileForModule(module);
    if (!file) throw std::runtime_error("bad module path " + module);
    return root / *file;
}

}  // namespace

Result buildSheet(const art::SheetEntry& sheet, const std::filesystem::path& outRoot) {
    std::vector<RenderedFrame> frames(sheet.frames.size());
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        RenderedFrame& f = frames[i];
        f.entry = &sheet.frames[i];
        const raster::Painter paint = frameart::sheetFramePainter(sheet, *f.entry);
        // Each resolution is drawn anew from the painter instead of being enlarged, so the larger
        // images gain real detail.
        for (int k = 0; k < 3; ++k) f.images[k] = raster::render(paint, f.entry->width, f.entry->height, kScales[k]);
        if (f.entry->trimmed) {
            trim(f);
        } else {
            f.keepW = f.entry->width;
            f.keepH = f.entry->height;
        }
    }

    std::vector<packer::Size> sizes;
    // Sizes go in frame order, and placement i is later read back as the place of frame i.
    for (const RenderedFrame& f : frames) sizes.push_back({f.keepW, f.keepH});

    // A fixed content size is tried with roomy padding first, then tighter;
    // an open one takes the smallest power-of-two area that fits.
    std::vector<std::pair<int, int>> areas;
    if (sheet.contentWidth > 0) {
        areas.push_back({sheet.contentWidth, sheet.contentHeight});
    } else {
        // Gives 128 x 64, 128 x 128, 256 x 128 and so on up to 2048 x 2048, each twice the area of
        // the one before, so the first fit is the smallest.
        for (int side = 128; side <= 2048; side *= 2) {
            areas.push_back({side, side / 2});
            areas.push_back({side, side});
        }
    }
    std::optional<std::vector<packer::Placement>> placed;
    int width = 0, height = 0;
    for (const auto& [w, h] : areas) {
        // Padding is in content units, so 2 becomes 8 pixels at scale 4. It shrinks to 0 before
        // the next larger area is tried: a small sheet wins over roomy gaps.
        for (int padding : {2, 1, 0}) {
            placed = packer::pack(sizes, w, h, padding);
            if (placed) break;
        }
        if (placed) {
            width = w;
            height = h;
            break;
        }
    }
    if (!placed) throw std::runtime_error("the frames of " + sheet.imagePath + " do not fit");

    art::FrameIndex index;
    // Frame numbers in the index count from 1, while the table and the placements count from 0.
    for (std::size_t i = 0; i < frames.size(); ++i) index.emplace(frames[i].entry->name, static_cast<int>(i) + 1);

    Result result;
    result.imagePath = sheet.imagePath;
    for (int k = 0; k < 3; ++k) {
        const int s = kScales[k];
        raster::Surface packed = raster::blank(width * s, height * s);
        art::SheetTable table;
        table.sheetContentWidth = width * s;
        table.sheetContentHeight = height * s;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const RenderedFrame& f = frames[i];
            const packer::Placement& p = (*placed)[i];
            // Rectangle and position are whole units times the scale, so the three images share
            // exactly one layout.
            raster::blit(packed.get(), f.images[k].get(), f.keepX * s, f.keepY * s, f.keepW * s, f.keepH * s, p.x * s,
                         p.y * s);
            art::SheetFrame frame{p.x * s, p.y * s, f.keepW * s, f.keepH * s, std::nullopt};
            if (f.entry->trimmed || sheet.alwaysWriteSource) {
                // Records where the kept part sat in the full frame, and how large that frame was,
                // so the trimmed margin can be accounted for.
                art::FrameSource source{f.keepX * s, f.keepY * s, f.entry->width * s, f.entry->height * s};
                // An override replaces only the source size, for one frame at one scale; the
                // offset stays as computed. If several match, the last one wins.
                for (const art::SourceSizeOverride& o : sheet.sourceOverrides)
                    if (o.scale == s && o.frame == f.entry->name) {
                        source.sourceWidth = o.sourceWidth;
                        source.sourceHeight = o.sourceHeight;
                    }
                frame.source = source;
            }
            table.frames.push_back(frame);
        }
        // The table is rebuilt for each scale and can be moved away, but the index is needed again
        // in the next round.
        const art::SheetInfo info(std::move(table), index);
        raster::write(packed.get(), outRoot / art::companionImagePath(sheet.imagePath, s));
        writeJson(info.toJson(), descriptorPath(outRoot, art::companionModulePath(sheet.modulePath, s)));
        result.files += 2;
        // Moved only after the image has been written, since the surface is gone from here
        // afterwards.
        if (s == 1) result.plain = std::move(packed);
    }
    return result;
}

Result buildStrip(const art::StripEntry& strip, const std::filesystem::path& outRoot) {
    Result result;
    result.imagePath = strip.imagePath;
    for (int s : kScales) {
        raster::Surface image = raster::blank(strip.contentWidth * s, strip.contentHeight * s);
        cairo_t* cr = cairo_create(image.get());
        cairo_scale(cr, s, s);
        for (int n = 1; n <= strip.frameCount; ++n) {
            // Frames count from 1 and fill the grid row by row: with 4 columns, frame 5 gets
            // column 0 and row 1.
            const int column = (n - 1) % strip.columns;
            const int row = (n - 1) / strip.columns;
            cairo_save(cr);
            cairo_rectangle(cr, column * strip.frameWidth, row * strip.frameHeight, strip.frameWidth,
                            strip.frameHeight);
            // Keeps a frame's glow or stroke from spilling into its neighbours. The clip and the
            // shift below are both undone by the restore, so the next frame starts from the grid's
            // origin.
            cairo_clip(cr);
            cairo_translate(cr, column * strip.frameWidth, row * strip.frameHeight);
            frameart::paintStripFrame(cr, strip, n);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        raster::write(image.get(), outRoot / art::companionImagePath(strip.imagePath, s));
        ++result.files;
        if (s == 1) result.plain = std::move(image);
    }
    return result;
}

}  // namespace sheetbuilder
