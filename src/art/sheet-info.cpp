/*
 * Keeps one sheet's frame rectangles together with a map from names to positions counted from 1,
 * and converts the pair to and from JSON. The constructor refuses data that does not fit together,
 * and the lookups rely on that to index without checks of their own. Reading checks the type and
 * range of each value first, then leaves the relations between values to the constructor and turns
 * its exception into an error text. Writing produces the same layout that reading expects.
 */
#include "art/sheet-info.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace art {

SheetInfo::SheetInfo(SheetTable sheet, FrameIndex frameIndex)
    : sheet_(std::move(sheet)), frameIndex_(std::move(frameIndex)) {
    if (sheet_.sheetContentWidth <= 0 || sheet_.sheetContentHeight <= 0)
        throw std::invalid_argument("sheet content size must be positive");
    const std::size_t count = sheet_.frames.size();
    if (frameIndex_.size() != count)
        throw std::invalid_argument("frame index holds " + std::to_string(frameIndex_.size()) + " names for " +
                                    std::to_string(count) + " frames");
    std::vector<bool> seen(count, false);
    for (const auto& [name, position] : frameIndex_) {
        if (name.empty()) throw std::invalid_argument("frame index holds an empty name");
        // As the counts are equal, distinct positions from 1 to count cover each frame exactly
        // once; names at 1, 2, 2 fail on the second 2. The range tests must come before seen is
        // indexed.
        if (position < 1 || static_cast<std::size_t>(position) > count || seen[position - 1])
            throw std::invalid_argument("frame \"" + name + "\" has a bad or repeated position");
        seen[position - 1] = true;
    }
    // A frame that does not fit its image would draw from outside it (or
    // from nothing): the descriptor does not belong to its image.
    for (std::size_t i = 0; i < count; ++i) {
        const SheetFrame& f = sheet_.frames[i];
        const std::string which = "frame " + std::to_string(i + 1);
        // A frame may touch the edge: x 480 with width 32 fits a sheet 512 wide, x 481 does not.
        // Values read by fromJson are at most 1,000,000, so these sums cannot overflow there.
        if (f.width <= 0 || f.height <= 0 || f.x < 0 || f.y < 0 || f.x + f.width > sheet_.sheetContentWidth ||
            f.y + f.height > sheet_.sheetContentHeight)
            throw std::invalid_argument(which + " lies outside the image of " +
                                        std::to_string(sheet_.sheetContentWidth) + " x " +
                                        std::to_string(sheet_.sheetContentHeight));
        // (A companion's source size may fall a unit short of its rectangle's
        // reach, as the larger art's packer wrote it.)
        if (f.source && (f.source->sourceWidth <= 0 || f.source->sourceHeight <= 0))
            throw std::invalid_argument(which + " is trimmed but has no positive source size");
    }
}

std::optional<int> SheetInfo::getFrameIndex(std::string_view name) const {
    const auto it = frameIndex_.find(name);
    if (it == frameIndex_.end()) return std::nullopt;
    return it->second;
}

const SheetFrame* SheetInfo::findFrame(std::string_view name) const {
    const auto position = getFrameIndex(name);
    // The constructor has checked every stored position, so subtracting 1 gives a valid index. The
    // pointer refers to this object's own frames and must not outlive it.
    return position ? &sheet_.frames[*position - 1] : nullptr;
}

std::vector<std::string> SheetInfo::frameNames() const {
    std::vector<std::string> names(sheet_.frames.size());
    // Places each name by its position, giving frame order instead of map order. No slot stays
    // empty, because every frame has exactly one name.
    for (const auto& [name, position] : frameIndex_) names[position - 1] = name;
    return names;
}

nlohmann::json SheetInfo::toJson() const {
    // Starts as an explicit array, and the index below as an explicit object: a default json value
    // is null, which fromJson would refuse for a sheet with no frames.
    nlohmann::json frames = nlohmann::json::array();
    for (const SheetFrame& f : sheet_.frames) {
        nlohmann::json frame = {{"x", f.x}, {"y", f.y}, {"width", f.width}, {"height", f.height}};
        // The four source fields are written together or left out together, as fromJson requires.
        if (f.source) {
            frame["sourceX"] = f.source->sourceX;
            frame["sourceY"] = f.source->sourceY;
            frame["sourceWidth"] = f.source->sourceWidth;
            frame["sourceHeight"] = f.source->sourceHeight;
        }
        frames.push_back(std::move(frame));
    }
    nlohmann::json index = nlohmann::json::object();
    for (const auto& [name, position] : frameIndex_) index[name] = position;
    return {{"sheet",
             {{"frames", std::move(frames)},
              {"sheetContentWidth", sheet_.sheetContentWidth},
              {"sheetContentHeight", sheet_.sheetContentHeight}}},
            {"frameIndex", std::move(index)}};
}

namespace {

// A whole number of a descriptor, read without wrapping: a value past the
// bound (a frame index past 2^31, an unsigned past 2^63) is refused.
bool boundedInt(const nlohmann::json& value, int& out) {
    constexpr long long kBound = 1'000'000;
    // Tested first because is_number_integer is also true for unsigned values. Read as signed,
    // 18446744073709551615 would turn into -1 and pass the bound.
    if (value.is_number_unsigned()) {
        const auto v = value.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(kBound)) return false;
        out = static_cast<int>(v);
        return true;
    }
    // Refuses strings and also fractions, including 3.0, which the library holds as a float.
    if (!value.is_number_integer()) return false;
    const auto v = value.get<long long>();
    if (v < -kBound || v > kBound) return false;
    out = static_cast<int>(v);
    return true;
}

// Sets out only on success and error only on failure, so callers can chain calls with || and
// report the first problem.
bool readInt(const nlohmann::json& object, const char* key, int& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        error = std::string("missing or non-integer field \"") + key + "\"";
        return false;
    }
    if (!boundedInt(*it, out)) {
        error = std::string("field \"") + key + "\" out of range";
        return false;
    }
    return true;
}

}  // namespace

std::optional<SheetInfo> SheetInfo::fromJson(const nlohmann::json& data, std::string& error) {
    // The order matters: operator[] on a const json object requires the key to exist, so contains
    // has to come first each time.
    if (!data.is_object() || !data.contains("sheet") || !data["sheet"].is_object() || !data.contains("frameIndex") ||
        !data["frameIndex"].is_object()) {
        error = "descriptor needs the objects \"sheet\" and \"frameIndex\"";
        return std::nullopt;
    }
    const nlohmann::json& sheetJson = data["sheet"];
    SheetTable sheet;
    if (!readInt(sheetJson, "sheetContentWidth", sheet.sheetContentWidth, error) ||
        !readInt(sheetJson, "sheetContentHeight", sheet.sheetContentHeight, error))
        return std::nullopt;
    const auto frames = sheetJson.find("frames");
    if (frames == sheetJson.end() || !frames->is_array()) {
        error = "descriptor needs the list \"frames\"";
        return std::nullopt;
    }
    for (const nlohmann::json& f : *frames) {
        if (!f.is_object()) {
            error = "a frame is not an object";
            return std::nullopt;
        }
        SheetFrame frame;
        if (!readInt(f, "x", frame.x, error) || !readInt(f, "y", frame.y, error) ||
            !readInt(f, "width", frame.width, error) || !readInt(f, "height", frame.height, error))
            return std::nullopt;
        // Adds up the four presence flags: 4 means a trimmed frame, 0 an untrimmed one, and 1 to 3
        // is refused, for example sourceX and sourceY without the sizes.
        const int sourceFields = static_cast<int>(f.contains("sourceX")) + f.contains("sourceY") +
                                 f.contains("sourceWidth") + f.contains("sourceHeight");
        if (sourceFields == 4) {
            FrameSource source;
            if (!readInt(f, "sourceX", source.sourceX, error) || !readInt(f, "sourceY", source.sourceY, error) ||
                !readInt(f, "sourceWidth", source.sourceWidth, error) ||
                !readInt(f, "sourceHeight", source.sourceHeight, error))
                return std::nullopt;
            frame.source = source;
        } else if (sourceFields != 0) {
            error = "a frame carries some but not all of the four source fields";
            return std::nullopt;
        }
        sheet.frames.push_back(frame);
    }
    FrameIndex index;
    for (const auto& [name, position] : data["frameIndex"].items()) {
        int value = 0;
        // Checks only type and range; a position of 0 or one past the last frame gets through here
        // and is refused by the constructor.
        if (!boundedInt(position, value)) {
            error = "frame index entry \"" + name + "\" is not a whole number in range";
            return std::nullopt;
        }
        index.emplace(name, value);
    }
    // The constructor reports bad data by throwing invalid_argument, which becomes the error text
    // here, so callers see one way of failing. On success error is left as it was.
    try {
        return SheetInfo(std::move(sheet), std::move(index));
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace art
