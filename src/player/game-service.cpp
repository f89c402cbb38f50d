/*
 * Holds the best score of each mode and the unlocked achievements in memory and mirrors them to
 * one JSON file. Every submit and unlock runs load() first, which does its work once, so the
 * file's records are in memory before save() rewrites the whole file from there. A call that
 * changes neither a best score nor the unlocked set writes nothing.
 */
#include "player/game-service.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

LocalGameService::LocalGameService(engine::DocumentStore* store, engine::Log* log) : store_(store), log_(log) {}

void LocalGameService::start() { load(); }

void LocalGameService::load() {
    if (loaded_) return;
    // Set before the read, so a missing or bad file is not tried again.
    loaded_ = true;
    if (!store_) return;
    auto text = store_->read(FILE_NAME);
    if (!text) return;
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, and is_object() then turns it down.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    const bool usable = json.is_object() && (!json.contains("scores") || json["scores"].is_object()) &&
                        (!json.contains("achievements") || json["achievements"].is_array());
    if (!usable) {
        // Kept before anything else, since the next save() writes over FILE_NAME.
        store_->write(std::string(FILE_NAME) + ".corrupt", *text);
        if (log_)
            log_->print(std::string("game service: ") + FILE_NAME + " cannot be read; kept as " + FILE_NAME +
                        ".corrupt and started empty");
        return;
    }
    if (json.contains("scores")) {
        for (auto& [mode, score] : json["scores"].items()) {
            if (!score.is_number_integer()) continue;
            try {
                // JSON keys are text, so "2" becomes mode 2; a key without a leading number, or
                // beyond int, throws and loses just that entry.
                best_[std::stoi(mode)] = score.get<long long>();
            } catch (const std::exception&) {
                // A key that is not a mode number is left out.
            }
        }
    }
    if (json.contains("achievements")) {
        for (auto& id : json["achievements"])
            if (id.is_string()) unlocked_.insert(id.get<std::string>());
    }
}

void LocalGameService::save() {
    if (!store_) return;
    nlohmann::json json = {{"scores", nlohmann::json::object()}, {"achievements", nlohmann::json::array()}};
    for (const auto& [mode, score] : best_) json["scores"][std::to_string(mode)] = score;
    for (const auto& id : unlocked_) json["achievements"].push_back(id);
    store_->write(FILE_NAME, json.dump(2));
}

void LocalGameService::showLeaderboard(const std::string&) {
    if (views_) views_->showLeaderboard();
}

void LocalGameService::showAchievements() {
    if (views_) views_->showAchievements();
}

void LocalGameService::submitScore(const std::string& leaderboardId, long long score, int context) {
    load();
    ++submitted_;
    lastLeaderboard_ = leaderboardId;
    auto it = best_.find(context);
    // With 500 stored, a 400 or another 500 stops here; 501 replaces it.
    if (it != best_.end() && it->second >= score) return;
    best_[context] = score;
    save();
}

void LocalGameService::unlockAchievement(const std::string& id) {
    load();
    ++unlocksSent_;
    // The insert reports false for an id already held, so a repeat is counted but not written.
    if (unlocked_.insert(id).second) save();
}
