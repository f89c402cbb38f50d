#pragma once
// The one-time take-over of the earlier edition's saves: its eight saved
// records and its lucky-star balance. Start-up runs the files, then the stars,
// then writes the flag file that stops both on every later start.
//
// The earlier edition kept its data where its platform put it. Here that place
// is a folder named by a setting (`OstrelSource::root`), laid out as on the
// platform whose rules apply:
//   Android: <root>/files/<record files>, <root>/shared_prefs/<package>.xml
//   iOS:     <root>/Documents/<record files>, <root>/Preferences/<bundle>.plist
// With no folder set, or the layout `none`, both operations do nothing.
//
// Everything read there is outside input: files are read only when they are
// regular files of at most MAX_FILE_BYTES, records are parsed as data (never
// run), and a file that does not give a record is skipped.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Log;
}
class GameData;
struct SavedGame;

struct OstrelSource {
    enum class Layout { none, android, ios };
    Layout layout = Layout::none;
    std::filesystem::path root;
    // The earlier edition's identifiers, which name its preferences file.
    std::string androidPackage = "com.halcyra.tumbrix";
    std::string iosBundle = "com.halcyra.tumbrix";

    bool active() const { return layout != Layout::none && !root.empty(); }
    std::filesystem::path filesFolder() const;
    std::filesystem::path preferencesFile() const;
};

inline constexpr std::size_t MAX_OSTREL_FILE_BYTES = 1 << 20;

// The check a saved game passes before it is saved again (the board's shape,
// known piece values, counts in bounds): false, with the reason, refuses it.
using SavedGameCheck = std::function<bool(const SavedGame& game, std::string& problem)>;

// Re-saves through `data` every earlier record that is found and parses, and
// each saved game that passes `check` (one that fails is left, with one
// line). Answers how many records it took over.
int checkFilesSavedFromOstrel(GameData& data, const OstrelSource& source, engine::Log& log,
                              const SavedGameCheck& check);

// Sets `data.ostrelMoney` to the earlier star balance when it is above 0.
void checkStarsSavedFromOstrel(GameData& data, const OstrelSource& source, engine::Log& log);
