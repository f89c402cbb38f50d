/*
 * Brings an earlier edition's saves into the present store in two separate passes. One reads the
 * old records and running games and saves the usable ones through GameData; the other reads a star
 * balance from the old preferences and leaves it in data.ostrelMoney, unsaved. Both consult the
 * HalcyraFlag record to see whether they are still due, but neither writes it, so that is left to
 * the caller. A record that is missing, too large or unreadable is skipped without stopping the
 * others.
 */
#include "player/ostrel-migration.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include <pugixml.hpp>

#include "common/binary-plist-parser.h"
#include "platform/log.h"
#include "player/game-data.h"
#include "player/ostrel-record.h"

namespace fs = std::filesystem;

fs::path OstrelSource::filesFolder() const { return layout == Layout::ios ? root / "Documents" : root / "files"; }

fs::path OstrelSource::preferencesFile() const {
    if (layout == Layout::ios) return root / "Preferences" / (iosBundle + ".plist");
    return root / "shared_prefs" / (androidPackage + ".xml");
}

namespace {

// A regular file's bytes, nothing for anything else or a file too large.
std::optional<std::string> readSmallFile(const fs::path& path) {
    std::error_code ec;
    // When file_size() fails it returns the largest possible value, so an error also ends up as
    // too large.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > MAX_OSTREL_FILE_BYTES || ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that grew after its size was taken.
    if (bytes.size() > MAX_OSTREL_FILE_BYTES) return std::nullopt;
    return bytes;
}

std::optional<Record> readRecord(const fs::path& folder, const std::string& name) {
    auto text = readSmallFile(folder / name);
    if (!text) return std::nullopt;
    auto record = ostrelRecord::parse(*text);
    // Valid text holding something other than an object, such as an array, is no record.
    if (!record || !record->is_object()) return std::nullopt;
    return record;
}

// The number a balance holds; nothing unless it is finite.
std::optional<double> balanceNumber(const binaryPlist::Scalar& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return std::isfinite(*d) ? std::optional(*d) : std::nullopt;
    const std::string& text = std::get<std::string>(value);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // The number must fill the whole text apart from trailing blanks: "120\n" gives 120, while
    // "120 stars" stops at the s and gives nothing. The finite check is needed because strtod also
    // accepts "inf" and "nan". Text of blanks alone comes out as 0, which the star check turns
    // down.
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<binaryPlist::Scalar> androidBalance(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    // The first match wins, and its value stays text so that balanceNumber() does the checking for
    // every format.
    for (const pugi::xml_node& node : doc.document_element().children("int")) {
        if (std::string_view(node.attribute("name").value()) == "pz.money")
            return binaryPlist::Scalar(std::string(node.attribute("value").value()));
    }
    return std::nullopt;
}

std::optional<binaryPlist::Scalar> iosXmlBalance(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    for (const pugi::xml_node& dict : doc.document_element().children("dict")) {
        // In a plist's XML a key and its value are neighbours, not parent and child:
        // <key>pz.money</key><integer>120</integer> yields "120". The parser drops blank text
        // between elements by default, so the next sibling is the value.
        for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
            if (std::string_view(child.name()) != "key" || std::string_view(child.child_value()) != "pz.money")
                continue;
            const pugi::xml_node value = child.next_sibling();
            if (value) return binaryPlist::Scalar(std::string(value.child_value()));
            break;
        }
    }
    return std::nullopt;
}

std::optional<binaryPlist::Scalar> iosBinaryBalance(const std::string& bytes, engine::Log& log) {
    auto root = binaryPlist::parse(bytes, log, false);
    if (!root || root->name != "dict") return std::nullopt;
    for (const binaryPlist::Entry& e : root->entries) {
        const auto* key = std::get_if<std::string>(&e.key.value);
        // The key has to be text, and the value a node named "value", before its scalar is taken.
        if (key && *key == "pz.money" && e.value.name == "value") return e.value.value;
    }
    return std::nullopt;
}

// A key that is absent or holds something other than a number counts as not positive.
bool positiveNumber(const Record& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_number() && it->get<double>() > 0;
}

}  // namespace

int checkFilesSavedFromOstrel(GameData& data, const OstrelSource& source, engine::Log& log,
                              const SavedGameCheck& check) {
    if (!source.active()) return 0;
    const auto flag = data.loadHalcyraFlag();
    // On Android the mere presence of the flag ends the matter; on iOS it must also have rollback
    // set, so a flag without it still lets the files be taken.
    if (source.layout == OstrelSource::Layout::android && flag) return 0;
    if (source.layout == OstrelSource::Layout::ios && flag && flag->rollback) return 0;

    const fs::path folder = source.filesFolder();
    std::error_code ec;
    // Only Android stops here. On iOS a missing folder makes each read below come back empty, and
    // the count stays 0.
    if (source.layout == OstrelSource::Layout::android && !fs::is_directory(folder, ec)) {
        log.print(">>>> no ostrel file found!!");
        return 0;
    }
    int taken = 0;
    // Pairs a file name with the GameData method that saves it. A good old record replaces the
    // present one; a missing or bad one leaves it untouched.
    auto take = [&](const char* name, void (GameData::*save)(const Record&)) {
        if (auto r = readRecord(folder, name)) {
            (data.*save)(*r);
            ++taken;
        }
    };
    take(GameDataFiles::STATE, &GameData::saveState);
    take(GameDataFiles::CONFIG, &GameData::saveConfig);
    take(GameDataFiles::AUDIT, &GameData::saveAudit);
    take(GameDataFiles::ENERGY, &GameData::saveEnergy);
    take(GameDataFiles::INVENTORY, &GameData::saveInventory);
    for (int mode = 0; mode <= 2; ++mode) {
        // game() names a file for modes 0 to 9, so it can be dereferenced for 0 to 2 without a
        // test.
        const std::string name = *GameDataFiles::game(mode);
        auto r = readRecord(folder, name);
        if (!r) continue;
        const SavedGame game = SavedGame::fromRecord(*r);
        std::string problem;
        // Checked before saving, so a game that is turned down never replaces the mode's present
        // save.
        if (!check(game, problem)) {
            log.print("earlier edition's " + name + " not taken over: " + problem);
            continue;
        }
        data.saveGame(mode, game.levelData, game.pointData, game.feederData, game.boardData);
        ++taken;
    }
    return taken;
}

void checkStarsSavedFromOstrel(GameData& data, const OstrelSource& source, engine::Log& log) {
    if (!source.active()) return;
    const auto flag = data.loadHalcyraFlag();
    if (flag && flag->stars) return;
    const bool ios = source.layout == OstrelSource::Layout::ios;
    if (ios) {
        const auto holdings = data.loadInventory();
        // On iOS an inventory with this key and money above 0 ends the search. With money at 0 or
        // absent the preferences are still read.
        if (holdings && holdings->contains("rollbackHalcyra") && positiveNumber(*holdings, "money")) return;
    }

    const auto file = readSmallFile(source.preferencesFile());
    if (!file) {
        if (ios) log.print(">>> plist file doesn't exist");
        return;
    }
    // A binary plist is told from an XML one by its first six characters; rfind() from position 0
    // tests only the start of the file.
    std::optional<binaryPlist::Scalar> found;
    if (!ios)
        found = androidBalance(*file);
    else if (file->rfind("bplist", 0) == 0)
        found = iosBinaryBalance(*file, log);
    else
        found = iosXmlBalance(*file);
    if (!found) return;

    // A balance of 120.7 becomes 120 stars, while 0.5 leaves ostrelMoney as it was. The upper
    // bound also keeps the conversion within long long.
    const auto number = balanceNumber(*found);
    // Stars are counted whole; a balance past what a count can hold is not one.
    if (number && *number >= 1 && *number < 1e15) data.ostrelMoney = static_cast<long long>(std::floor(*number));
}
