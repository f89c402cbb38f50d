/*
 * Picks the interface language and switches texts, saved choice and localized sheet together. Both
 * init and selectLanguage resolve a code to a table entry and end in select, the one place where
 * the current language changes. Texts come from the loaded catalogue, while fonts and the number
 * separator are read from the table entry on each request.
 */
#include "shell/localization.h"

#include "platform/files.h"
#include "platform/font-faces.h"
#include "platform/log.h"
#include "shell/device-config.h"

// The reader's catalogue replaces the old one even on an error; the returned text lets the caller
// report it.
std::string TextBundle::load(const std::filesystem::path& path) {
    MoReadResult read = readMoCatalogueFile(path);
    catalogue_ = std::move(read.catalogue);
    return read.error;
}

GameFont GameFont::forDevice(const DeviceConfig& device) { return GameFont(device.isAndroid() || device.isWinPhone()); }

std::string GameFont::getFontName(std::string_view file) const {
    if (fileNames_) return std::string(file);
    const engine::FontFace* face = engine::findFontFace(file);
    // A face whose file differs from the one asked for counts as not listed.
    return face && face->file == file ? std::string(face->family) : std::string();
}

Localization::Localization(Ports ports) : ports_(std::move(ports)) {}

const LanguageInfo& Localization::current() const {
    const LanguageInfo* language = code_ ? findLanguage(*code_) : nullptr;
    // Before init there is no code, so the default entry answers; it has to be in the table for
    // this dereference to hold.
    return language ? *language : *findLanguage(kDefaultLanguage);
}

std::string Localization::chooseLanguage(std::string_view localeLanguage, std::string_view localeCountry) const {
    auto saved = ports_.state.find("selectedLanguage");
    if (saved != ports_.state.end()) {
        // The type is tested first because get_ref throws when the value is not a string.
        if (saved->is_string() && isInterfaceLanguageCode(saved->get_ref<const std::string&>()))
            return saved->get<std::string>();
        // Only a damaged or foreign `state` holds another code: it counts as
        // absent, and the choice made now replaces it.
        const std::string shown =
            saved->is_string() ? quotedForLog(saved->get_ref<const std::string&>()) : std::string("of the wrong type");
        ports_.log.print("localization: the saved language " + shown + " is none of ours; choosing again");
    }
    if (auto fromLocale = languageFromLocale(localeLanguage, localeCountry)) return *fromLocale;
    return std::string(kDefaultLanguage);
}

void Localization::init(std::string_view localeLanguage, std::string_view localeCountry,
                        std::optional<std::string> forced) {
    // A forced code that is not in the table is passed over, and the ordinary choice follows.
    if (forced) {
        if (const LanguageInfo* language = findLanguage(*forced)) {
            select(*language, false);
            return;
        }
    }
    // The dereference holds because chooseLanguage returns only codes from the table.
    select(*findLanguage(chooseLanguage(localeLanguage, localeCountry)), true);
}

bool Localization::selectLanguage(std::string_view code) {
    const LanguageInfo* language = findLanguage(code);
    if (!language) return false;
    select(*language, true);
    return true;
}

// The code is set first because save writes it. The old catalogue goes before a new one is tried,
// so neither English nor a failed load leaves texts of the previous language. The sheet is loaded
// in every case, English included.
void Localization::select(const LanguageInfo& language, bool keep) {
    code_ = std::string(language.code);
    if (keep) save();
    bundle_.unload();
    if (hasCatalogue(language)) {
        // Built from the checked code only.
        const std::string relative = "strings/" + std::string(language.code) + ".mo";
        const auto path = ports_.resources.resolve(relative);
        const std::string error = path ? bundle_.load(*path) : "ERROR: no such catalogue";
        if (!error.empty())
            ports_.log.print("localization: cannot use " + relative + " (" + error + "); the texts stay English");
    }
    if (ports_.loadLocalizedSheet) ports_.loadLocalizedSheet(language.code);
}

// Does nothing before a language is chosen; otherwise the whole state is saved, not only the code.
void Localization::save() {
    if (!code_) return;
    ports_.state["selectedLanguage"] = *code_;
    ports_.data.saveState(ports_.state);
}

std::string Localization::commaVvalue(long long number) const {
    return groupThousands(number, current().thousandsSeparator);
}
