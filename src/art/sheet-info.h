#pragma once
// Descriptor of one packed image: the rectangle of every frame, the image's
// content size and the index from frame name to frame position (from 1).

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace art {

// Where a trimmed frame's visible rectangle sits inside the untrimmed image.
struct FrameSource {
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;

    bool operator==(const FrameSource&) const = default;
};

// One frame in content units of the plain packed image, origin top-left.
struct SheetFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::optional<FrameSource> source;  // present for trimmed frames only

    // Size of the image the frame stands for (the untrimmed size).
    int untrimmedWidth() const { return source ? source->sourceWidth : width; }
    int untrimmedHeight() const { return source ? source->sourceHeight : height; }

    bool operator==(const SheetFrame&) const = default;
};

// The frame table handed unchanged to the engine's image-sheet constructor.
struct SheetTable {
    std::vector<SheetFrame> frames;  // in frame order
    int sheetContentWidth = 0;
    int sheetContentHeight = 0;

    bool operator==(const SheetTable&) const = default;
};

using FrameIndex = std::map<std::string, int, std::less<>>;

class SheetInfo {
public:
    // Checks that every position from 1 to the frame count occurs exactly once
    // in the index and that the sizes are positive; throws std::invalid_argument.
    SheetInfo(SheetTable sheet, FrameIndex frameIndex);

    // The same record on every call.
    const SheetTable& getSheet() const { return sheet_; }

    // Position of the named frame (from 1), or nothing when the sheet lacks it.
    std::optional<int> getFrameIndex(std::string_view name) const;

    // The frame of that name, or nothing.
    const SheetFrame* findFrame(std::string_view name) const;

    const FrameIndex& frameIndex() const { return frameIndex_; }
    std::size_t frameCount() const { return sheet_.frames.size(); }

    // Frame names in frame order.
    std::vector<std::string> frameNames() const;

    nlohmann::json toJson() const;
    // Reads the form toJson writes; a malformed record gives nothing and the
    // reason in error.
    static std::optional<SheetInfo> fromJson(const nlohmann::json& data, std::string& error);

private:
    SheetTable sheet_;
    FrameIndex frameIndex_;
};

}  // namespace art
