#pragma once
// ItemManager: the power-up grid beside the board on the game screen, fifteen
// buttons in five rows of three, one per power-up or key, each with the count
// the player holds. A tap feeds the power-up into the running game and
// spends one only when the controller takes it. A collectible piece tapped on
// the board is added to the holdings at once and flies to its button.
//
// It also keeps the level's collectible lists (drawn at each level start on
// the shared generator, saved and loaded with the level); they live for the
// app's run, the buttons for one game screen (init, showItems, destroy).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/board-grid.h"
#include "levels/power-up-grid.h"

namespace engine {
class Button;
class Engine;
class Group;
class Text;
}  // namespace engine
class Datablock;
class GameSound;
class Holdings;
struct BoardFonts;
struct BoardLayout;

// The running game as the grid feeds it.
class PowerUpFeed {
public:
    virtual ~PowerUpFeed() = default;
    // True when the controller took the power-up (only then is it spent).
    virtual bool feedSpecialPiece(int itemId) = 0;
    virtual bool isShowingTutorial() const = 0;
    // The tutorial's step while it shows (the bomb feeds only at its step).
    virtual int tutorialStep() const { return 0; }
    virtual GameMode gameMode() const = 0;
};

class ItemManager : public PowerUpGrid {
public:
    // Columns from left to right, grid rows in their layout order (on screen
    // from the top: rows 4, 5, 3, 2, 1).
    static constexpr double COLUMN_X[3] = {-227, -190, -152};
    static constexpr double ROW_Y[5] = {146, 106, 66, -13, 26};
    static constexpr double ITEM_QTY_DISTANCE_HEIGHT = 18;

    struct Entry {
        int id = 0;
        std::optional<int> fakeId;
        double x = 0, y = 0;
        std::shared_ptr<engine::Button> icon;
        std::shared_ptr<engine::Text> qtyText;
        // The count last shown (the reference of the next attention refresh).
        int shown = 0;
    };

    ItemManager(engine::Engine& engine, Holdings& holdings, GameSound& sound, const Datablock& datablock,
                const BoardLayout& layout, const BoardFonts& fonts);
    ~ItemManager() override;
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // A game screen's layers (buttons on the board layer, flights on the
    // effects layer); builds the fifteen entries.
    void init(std::shared_ptr<engine::Group> boardLayer, std::shared_ptr<engine::Group> effectsLayer);
    // The game the buttons feed (the game screen's controller), until destroy.
    void setFeed(PowerUpFeed* feed) { feed_ = feed; }
    void showItems() override;
    void refresh(bool attention) override;
    void destroy() override;
    void initCollectibleItems(GameMode mode) override;
    void initCollectibleStarItems(GameMode mode) override;

    // A button pressed as a release over it does (the button sound, then
    // the tap); false when the id has no button or it is hidden or disabled.
    bool press(int itemId);
    // The tap on a button; true when the power-up was fed (and spent).
    bool onItemClick(int itemId);
    // A collectible piece of the board collected at a centre-relative point.
    void collectItem(int itemId, double x, double y);
    const Entry* findDisplayItemById(int itemId) const;
    PiecePos getBombIconPosForTutorial() const;
    // Whether the buttons are on screen.
    bool isShown() const { return shown_; }

private:
    void refreshEntry(Entry& entry, bool attention);
    bool isKeyEnabled() const;
    void playAttention(double x, double y, engine::Group& group);

    engine::Engine& engine_;
    Holdings& holdings_;
    GameSound& sound_;
    const Datablock& datablock_;
    const BoardLayout& layout_;
    const BoardFonts& fonts_;
    std::shared_ptr<engine::Group> boardLayer_, effectsLayer_;
    PowerUpFeed* feed_ = nullptr;
    std::vector<Entry> entries_;
    bool shown_ = false;
};
