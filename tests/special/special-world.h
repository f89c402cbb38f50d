#pragma once
// A whole headless game with the special pieces, the level's end and the
// saved game in place, saving into memory.

#include <map>
#include <optional>

#include "board/board-extras.h"
#include "board/saved-game.h"
#include "game-support/game-world.h"
#include "platform/group.h"

class MemoryGameStore : public SavedGameStore {
public:
    std::map<GameMode, SavedGame> games;
    int audits = 0;
    int cloudSaves = 0;
    void saveAudit() override { ++audits; }
    void saveGame(GameMode mode, const SavedGame& game) override {
        // Through JSON text, as the store's files and the cloud keep it.
        games[mode] = SavedGame::fromRecord(Record::parse(game.toRecord().dump()));
    }
    std::optional<SavedGame> loadGame(GameMode mode) override {
        auto it = games.find(mode);
        if (it == games.end()) return std::nullopt;
        return it->second;
    }
    void saveCloudHoldings() override { ++cloudSaves; }
};

struct SpecialWorld : GameWorld {
    MemoryGameStore store;

    // The store is only kept while the world is built, and used once it is.
    explicit SpecialWorld(std::uint64_t seed = 7) : GameWorld(seed, &store) {}

    PieceFeeder& feeder() { return c.feeder(); }
    BoardExtras& extras() { return *game.boardExtras(); }

    // The game screen's set-up without a game yet (before new or continue).
    void openGameScreen(GameMode mode) { game.open(mode); }
    // Advances until the board engine is ready and settled, or the bound.
    bool settled(engine::Ms limit = 10000) { return settle(limit); }
};
