#pragma once
// Localization: the interface language, its texts, fonts and number format.
//
// - `TextBundle`: the text lookup, keyed by the English text itself, over the
//   current language's MO catalogue ("strings/" + code + ".mo"); English, an
//   unreadable catalogue and any text it lacks answer the English text.
// - `GameFont`: a font file to the name the platform asks for.
// - `Localization`: chooses the language at start (a code given for the run,
//   else the saved `selectedLanguage` of `state`, else the system locale,
//   else "en_us"), switches it (the language picker, the driver), saves the
//   choice, and answers the texts, the language's fonts and whole numbers
//   with its thousands separator. Only the nine interface codes are ever
//   taken (shell/languages.h); anything else counts as absent.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/mo-catalogue.h"
#include "levels/text-lookup.h"
#include "player/game-data.h"
#include "shell/languages.h"

namespace engine {
class Log;
class ResourceReader;
}  // namespace engine
class DeviceConfig;

class TextBundle {
public:
    std::string lookup(std::string_view english) const { return catalogue_.lookup(english); }
    // Replaces the lookup by the catalogue at the path; answers the reader's
    // error (empty when it was read). On an error the lookup is English.
    std::string load(const std::filesystem::path& path);
    // Back to English.
    void unload() { catalogue_ = MoCatalogue{}; }
    const MoCatalogue& catalogue() const { return catalogue_; }

private:
    MoCatalogue catalogue_;
};

class GameFont {
public:
    explicit GameFont(bool platformTakesFileNames) : fileNames_(platformTakesFileNames) {}
    static GameFont forDevice(const DeviceConfig& device);

    // On Android and Windows Phone the file name itself; elsewhere the
    // family name of the game's font table, or "" (the platform's default
    // font) for a file it does not list.
    std::string getFontName(std::string_view file) const;

private:
    bool fileNames_;
};

class Localization : public TextLookup {
public:
    struct Ports {
        Record& state;
        GameData& data;
        const engine::ResourceReader& resources;
        engine::Log& log;
        // Loads the language's localized sheet (the datablock's).
        std::function<void(std::string_view code)> loadLocalizedSheet;
    };

    explicit Localization(Ports ports);

    // Chooses the language and selects it. `forced` (the command line's
    // code, already checked) wins for this run and is not saved; else the
    // saved code, else the locale's, else "en_us", which is then saved.
    void init(std::string_view localeLanguage, std::string_view localeCountry,
              std::optional<std::string> forced = std::nullopt);
    // Makes the code current: fonts, the saved choice, the catalogue and the
    // localized sheet. A code outside the nine changes nothing: false.
    bool selectLanguage(std::string_view code);
    // The current code; none before init.
    const std::optional<std::string>& language() const { return code_; }
    // The choice init makes, without making it.
    std::string chooseLanguage(std::string_view localeLanguage, std::string_view localeCountry) const;

    // Font file names of the current language (English before init).
    std::string getTitleFont() const { return std::string(current().titleFont); }
    std::string getTextFont() const { return std::string(current().textFont); }
    std::string getBonusFont() const { return std::string(current().bonusFont); }
    double getFontSizeScale() const { return 1; }
    // No language sets a word-break mode.
    std::optional<std::string> getWordBreakMode() const { return std::nullopt; }
    // Writes the current code into `state` and saves it.
    void save();

    std::string lookup(std::string_view english) const override { return bundle_.lookup(english); }
    // The number's decimal text with the language's thousands separator.
    std::string commaVvalue(long long number) const;
    std::string commaValue(long long number) const override { return commaVvalue(number); }

    const TextBundle& textBundle() const { return bundle_; }

private:
    const LanguageInfo& current() const;
    void select(const LanguageInfo& language, bool keep);

    Ports ports_;
    TextBundle bundle_;
    std::optional<std::string> code_;
};
