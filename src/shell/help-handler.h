#pragma once
// HelpHandler: the overlay handler of the help pages on the large help
// board: a game mode's description ("gameModeDesc" over the game-modes
// dialog, "gameModeContext" over the first game of a mode) and the
// scrollable game help ("gameHelp", over the pause dialog). An id it does
// not know opens the game help, so a page always has its close button.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/group.h"
#include "platform/widget-scroll-view.h"
#include "shell/modal-handler.h"
#include "shell/shell-context.h"

// One entry of a page: a title, a text and, for items, an icon frame of the
// game sheet (empty: none).
struct HelpEntry {
    std::string title;
    std::string text;
    std::string icon;
};

// What the game help shows of an item, by id (the inventory's record); an
// item without title and text is left out.
using HelpItemSource = std::function<HelpEntry(int id)>;

// The page a help id opens: the game help for any id but the two mode pages.
enum class HelpPage { modeDescription, gameHelp };
HelpPage helpPageOf(const std::string& id);

// A mode's title and its text: the looked-up pieces joined by two line
// breaks and ended by one. Modes other than Frenzy and Panic get Tumbrix's.
HelpEntry modeDescription(GameMode mode, const TextLookup& text);
// The six sections of the game help, looked up.
std::vector<HelpEntry> gameHelpSections(const TextLookup& text);
// The items the game help lists after its sections, in order.
const std::vector<int>& helpItemIds();

class HelpHandler : public ModalHandler {
public:
    HelpHandler(ShellContext& context, HelpItemSource items);
    ~HelpHandler() override;
    // For the pages built after it.
    void setItemSource(HelpItemSource items) { items_ = std::move(items); }

    void create(const ModalRecordPtr& params, engine::Group& group) override;
    void destroy(const engine::SceneEvent& event, engine::Group& group) override;
    void onBackKey() override { closeHelp(); }

    // Closes the open page: the overlay as control handler, the page alone
    // over a dialog; then the opener's onClose.
    void closeHelp();
    bool isOpen() const { return page_ != nullptr && params_ != nullptr; }

    // The driver's buttons: "close", and "help-down"/"help-up" scroll the
    // view by its height. False when no page is open or the name is unknown.
    bool press(const std::string& name);
    // The open page (null when none): its id, mode, entry titles, the
    // number of item icons, the scroll position and the lowest one.
    nlohmann::json state() const;

private:
    void buildFrame(engine::Group& parent);
    void showGameModeDesc(GameMode mode);
    void showHelp();
    std::string fontName(const std::string& file) const;

    ShellContext& ctx_;
    HelpItemSource items_;
    ModalRecordPtr params_;
    std::shared_ptr<engine::Group> page_;
    std::shared_ptr<engine::ScrollView> view_;
    std::vector<std::string> titles_;
    int icons_ = 0;
};
