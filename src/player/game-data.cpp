/*
 * Stores records as JSON documents and moves a damaged one to another name before replacing it.
 * `load` and `save` both go through `parse`, which answers with a record, with nothing and an
 * empty reason when the document is absent, or with nothing and a reason when it is bad. The bad
 * case leads to `setAside`, which renames the document and logs why. Saved games skip all of this
 * when `cloud_` is set: they go to it and come from it alone.
 */
#include "player/game-data.h"

#include <filesystem>
#include <system_error>

namespace {

bool flagField(const Record& record, const char* key) {
    auto it = record.find(key);
    // A missing field, or one that is not a boolean, reads as false; the number 1 does not count
    // as true.
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

Record part(const Record& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? Record() : *it;
}

}  // namespace

std::optional<std::string> GameDataFiles::game(int mode) {
    // A single digit, so mode 3 gives "3game-data.lua" and mode 10 gives no name. Despite the
    // ending, `save` writes JSON into it.
    if (mode < 0 || mode > 9) return std::nullopt;
    return std::to_string(mode) + "game-data.lua";
}

Record HalcyraFlag::toRecord() const { return Record{{"halcyra", halcyra}, {"rollback", rollback}, {"stars", stars}}; }

HalcyraFlag HalcyraFlag::fromRecord(const Record& record) {
    return HalcyraFlag{flagField(record, "halcyra"), flagField(record, "rollback"), flagField(record, "stars")};
}

Record SavedGame::toRecord() const {
    return Record{
        {"levelData", levelData}, {"pointData", pointData}, {"feederData", feederData}, {"boardData", boardData}};
}

SavedGame SavedGame::fromRecord(const Record& record) {
    return SavedGame{part(record, "levelData"), part(record, "pointData"), part(record, "feederData"),
                     part(record, "boardData")};
}

GameData::GameData(engine::DocumentStore& store, engine::Log& log) : store_(store), log_(log) {}

void GameData::saveGame(int mode, const Record& levelData, const Record& pointData, const Record& feederData,
                        const Record& boardData) {
    const SavedGame game{levelData, pointData, feederData, boardData};
    if (cloud_) {
        cloud_->saveGame(mode, game);
        return;
    }
    if (auto name = GameDataFiles::game(mode)) {
        save(*name, game.toRecord());
    } else {
        log_.print("GameData: no saved-game file for mode " + std::to_string(mode));
    }
}

std::optional<SavedGame> GameData::loadGame(int mode) {
    if (cloud_) return cloud_->loadGame(mode);
    auto name = GameDataFiles::game(mode);
    if (!name) return std::nullopt;
    auto record = load(*name);
    if (!record) return std::nullopt;
    // Nothing but the outer object has been checked by now: a part missing from the file comes out
    // as a null record.
    return SavedGame::fromRecord(*record);
}

void GameData::saveHalcyraFlag() { save(GameDataFiles::HALCYRA_FLAG, HalcyraFlag{true, true, true}.toRecord()); }

std::optional<HalcyraFlag> GameData::loadHalcyraFlag() {
    auto record = load(GameDataFiles::HALCYRA_FLAG);
    if (!record) return std::nullopt;
    return HalcyraFlag::fromRecord(*record);
}

std::optional<Record> GameData::parse(const std::string& name, std::string& why) const {
    // An empty reason is how callers tell an absent document from a bad one, so each failure below
    // must set it.
    why.clear();
    if (!store_.exists(name)) return std::nullopt;
    // No record this game writes comes near these bounds; a file beyond them
    // would only cost time and memory, and a deep one would overflow the
    // stack wherever the record is copied or written out.
    const auto size = store_.size(name);
    if (size && *size > MAX_RECORD_BYTES) {
        why = "is larger than " + std::to_string(MAX_RECORD_BYTES >> 20) + " MB";
        return std::nullopt;
    }
    auto text = store_.read(name);
    if (!text) {
        why = "cannot be read";
        return std::nullopt;
    }
    // Tested again on what was read: the store may have given no size, or the document may have
    // grown in between.
    if (text->size() > MAX_RECORD_BYTES) {
        why = "is larger than " + std::to_string(MAX_RECORD_BYTES >> 20) + " MB";
        return std::nullopt;
    }
    bool tooDeep = false;
    // The parser itself keeps its own stack; what nests too deep is dropped
    // while reading, so no deep value is ever built.
    const Record::parser_callback_t depthCheck = [&tooDeep](int depth, Record::parse_event_t event, Record&) {
        const bool opens = event == Record::parse_event_t::object_start || event == Record::parse_event_t::array_start;
        // The outermost container opens at depth 0, so exactly `MAX_RECORD_DEPTH` levels are
        // admitted. With a limit of 2, {"a":[1]} passes, while the inner array of {"a":[[1]]} is
        // dropped.
        if (opens && depth >= MAX_RECORD_DEPTH) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    Record record = Record::parse(*text, depthCheck, /*allow_exceptions=*/false);
    // Tested before validity: a record with parts dropped can still look valid, and would be used
    // incomplete.
    if (tooDeep) {
        why = "nests deeper than " + std::to_string(MAX_RECORD_DEPTH) + " levels";
        return std::nullopt;
    }
    if (record.is_discarded()) {
        why = "is not valid JSON";
        return std::nullopt;
    }
    if (!record.is_object()) {
        why = "does not hold a record";
        return std::nullopt;
    }
    return record;
}

std::optional<Record> GameData::load(const std::string& name) {
    std::string why;
    auto record = parse(name, why);
    if (!record && !why.empty()) setAside(name, why);
    return record;
}

void GameData::save(const std::string& name, const Record& record) {
    // A bad file is kept aside before the new record replaces it.
    std::string why;
    // If a bad document cannot be moved, the save is given up and the old content stays. An absent
    // one has no reason and goes straight to the write.
    if (!parse(name, why) && !why.empty() && !setAside(name, why)) return;
    std::string error;
    if (!store_.write(name, record.dump(1, '\t'), &error)) {
        log_.print("GameData: cannot save " + name + ": " + error);
    }
}

std::string GameData::asideName(const std::string& name) const {
    std::string candidate = name + ".corrupt";
    // Gives "x.corrupt", then "x.corrupt-2", then "x.corrupt-3". A free name is needed because a
    // rename can replace an existing file.
    for (int n = 2; store_.exists(candidate); ++n) {
        candidate = name + ".corrupt-" + std::to_string(n);
    }
    return candidate;
}

bool GameData::moveAside(const std::string& name, std::string& outcome) {
    const std::string aside = asideName(name);
    auto from = store_.pathOf(name);
    auto to = store_.pathOf(aside);
    std::error_code ec;
    if (from && to) std::filesystem::rename(*from, *to, ec);
    if (!from || !to || ec) {
        outcome = "could not move it aside (" + ec.message() + ")";
        return false;
    }
    outcome = "kept as " + aside;
    return true;
}

bool GameData::setAside(const std::string& name, const std::string& why) {
    std::string outcome;
    const bool moved = moveAside(name, outcome);
    log_.print("GameData: " + name + " " + why + "; " + outcome + ", using defaults");
    return moved;
}

// Moves the file without parsing it and logs nothing: the text goes to the caller, empty when
// there was no file to move. With a cloud set, the local file is left alone.
std::string GameData::setAsideGame(int mode) {
    auto name = GameDataFiles::game(mode);
    if (cloud_ || !name || !store_.exists(*name)) return {};
    std::string outcome;
    moveAside(*name, outcome);
    return *name + " " + outcome;
}
