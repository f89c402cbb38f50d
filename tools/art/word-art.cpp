// The localized word buttons: the same frames in every language, the words
// set with Pango in the language's font at the frame sizes of its sheet.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "art-kit.h"
#include "common/mo-catalogue.h"
#include "frame-art.h"
#include "levels/text-lookup.h"
#include "platform/font-faces.h"
#include "shell/languages.h"

using namespace artkit;

namespace frameart {

namespace {

// The English word of each button: the key of its translation in the
// language's catalogue, the same catalogues the game's texts come from.
struct Word {
    const char* button;
    const char* english;
};

const Word kWords[] = {
    {"dialog/BACK_BUTTON", textKey("BACK")},
    {"dialog/CONTINUE_BUTTON", textKey("CONTINUE")},
    {"dialog/HELP_BUTTON", textKey("HELP")},
    {"dialog/MENU_BUTTON", textKey("MENU")},
    {"dialog/NEW_GAME_BUTTON", textKey("NEW GAME")},
    {"dialog/NO_BUTTON", textKey("NO")},
    {"dialog/RETRY_BUTTON", textKey("RETRY")},
    {"dialog/YES_BUTTON", textKey("YES")},
    {"menu/PLAY_TEXT", textKey("PLAY")},
    {"shop/BUY_BUTTON", textKey("BUY")},
    {"shop/CONNECT_BUTTON", textKey("CONNECT")},
    {"shop/DISCONNECT_BUTTON", textKey("DISCONNECT")},
    {"shop/FREE_STUFF_SHOP_BAR", textKey("FREE")},
    {"shop/PLAY_BUTTON", textKey("PLAY")},
    {"wheel/LUCKY_SPIN_CONTINUE_BUTTON", textKey("CONTINUE")},
};

// The catalogues by sheet file code, read once before any drawing starts
// and only read after (the sheets are drawn on several threads).
std::map<std::string, MoCatalogue>& catalogues() {
    static std::map<std::string, MoCatalogue> loaded;
    return loaded;
}

// The interface language a sheet's file code stands for ("en" is "en_gb").
const LanguageInfo& languageOf(std::string_view fileCode) {
    for (const LanguageInfo& language : interfaceLanguages())
        if (language.fileCode == fileCode) return language;
    throw std::invalid_argument("no interface language for the sheet code " + std::string(fileCode));
}

std::string wordFor(std::string_view fileCode, const std::string& button) {
    for (const Word& word : kWords) {
        if (button != word.button) continue;
        const LanguageInfo& language = languageOf(fileCode);
        if (!hasCatalogue(language)) return word.english;
        const auto it = catalogues().find(std::string(fileCode));
        if (it == catalogues().end() || !it->second.contains(word.english))
            throw std::runtime_error("the " + std::string(language.code) + " catalogue has no word for \"" +
                                     word.english + "\" (po/" + std::string(language.code) + ".po)");
        return it->second.lookup(word.english);
    }
    return button;
}

// The language's text face, as the game draws its texts: the rounded face
// for the Latin languages, the full Unicode sans for Vietnamese, the CJK
// face for Chinese and Japanese.
const engine::FontFace& faceFor(std::string_view fileCode) {
    const std::string_view font = languageOf(fileCode).textFont;
    const engine::FontFace* face = engine::findFontFace(font);
    if (!face) throw std::invalid_argument("no font face for " + std::string(font));
    return *face;
}

Rgb colourFor(std::string_view button) {
    if (button == "dialog/YES_BUTTON" || button == "menu/PLAY_TEXT" || button == "shop/PLAY_BUTTON" ||
        button == "dialog/CONTINUE_BUTTON" || button == "wheel/LUCKY_SPIN_CONTINUE_BUTTON")
        return hex(0x2FA040);
    if (button == "dialog/NO_BUTTON" || button == "shop/DISCONNECT_BUTTON") return hex(0xD02838);
    if (button == "shop/BUY_BUTTON") return hex(0xE09010);
    if (button == "dialog/RETRY_BUTTON" || button == "dialog/NEW_GAME_BUTTON") return hex(0xFF7A1C);
    if (button == "shop/CONNECT_BUTTON") return hex(0x3B5BA8);
    return hex(0x4A5AC0);
}

std::string stripTail(const std::string& s, const std::string& tail) {
    if (s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0)
        return s.substr(0, s.size() - tail.size());
    return s;
}

}  // namespace

void loadWordCatalogues(const std::filesystem::path& dir) {
    for (const LanguageInfo& language : interfaceLanguages()) {
        if (!hasCatalogue(language)) continue;
        const auto path = dir / (std::string(language.code) + ".mo");
        MoReadResult read = readMoCatalogueFile(path);
        if (!read.error.empty()) throw std::runtime_error("cannot read " + path.string() + ": " + read.error);
        catalogues()[std::string(language.fileCode)] = std::move(read.catalogue);
    }
}

raster::Painter wordFrame(std::string_view languageCode, const art::FrameEntry& frame) {
    const double w = frame.width, h = frame.height;
    const std::string name = frame.name;
    const bool pressed = name.size() > 8 && name.compare(name.size() - 8, 8, "_PRESSED") == 0;
    const bool disabled = name.size() > 9 && name.compare(name.size() - 9, 9, "_DISABLED") == 0;
    const bool tabOn = name.size() > 3 && name.compare(name.size() - 3, 3, "_ON") == 0;
    const std::string button = stripTail(stripTail(stripTail(name, "_PRESSED"), "_DISABLED"), "_ON");
    const std::string text = wordFor(languageCode, button);
    const engine::FontFace& face = faceFor(languageCode);
    const std::string family(face.installed);
    const bool bold = face.bold;
    const Rgb base = disabled ? hex(0x707480) : colourFor(button);
    const bool tab = button == "shop/FREE_STUFF_SHOP_BAR";

    return [=](cairo_t* cr) {
        if (tab) {
            cairo_new_path(cr);
            roundedRect(cr, 2, 2, w - 4, h - 4, 8);
            fillVertical(cr, 0, h, tabOn ? hex(0x7A8AFF) : hex(0x3A4470), tabOn ? hex(0x3A48B0) : hex(0x1A2040));
            strokeColour(cr, tabOn ? hex(0xFFD060) : hex(0x6070A0), 1.6);
        } else {
            buttonBody(cr, 1, 1, w - 2, h - 2, h * 0.38, base, pressed);
        }
        TextStyle style;
        style.family = family;
        style.bold = bold;
        style.size = h * 0.5;
        style.fill = disabled ? hex(0xC0C4CC) : Rgb{1, 1, 1};
        style.outline = {0, 0, 0};
        style.outlineWidth = h * 0.07;
        style.outlineAlpha = 0.5;
        const double lift = tab ? 0 : (pressed ? 0.6 : -0.4);
        drawText(cr, text, w / 2, h / 2 + lift, w - h * 0.45, h * 0.52, style);
    };
}

}  // namespace frameart
