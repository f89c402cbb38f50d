/*
 * Builds the help overlay: one page that either describes a single game mode or lists the general
 * help sections followed by an entry per piece. The page contents are plain HelpEntry values made
 * by free functions from looked-up text, and HelpHandler lays them out from top to bottom in a
 * scroll view. create loads the assets, builds the frame and fills it, so buildFrame must run
 * before either show method, which both insert into view_. While params_ is set the page counts as
 * open; closeHelp takes it, after which press and state treat the page as gone even if it is still
 * on screen.
 */
#include "shell/help-handler.h"

#include <algorithm>

#include "grid/tumbrix-constants.h"
#include "levels/level-manager.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/widget-button.h"
#include "shell/datablock.h"
#include "shell/localization.h"
#include "shell/modal-scene.h"
#include "tvn/tvn-utils.h"

namespace {

constexpr double kViewWidth = 370;
constexpr double kViewHeight = 244;
// Together with kTextLeft this leaves equal margins: text runs from 10 to 360 in a view 370 wide.
constexpr double kWrapWidth = 350;
constexpr double kTextLeft = 10;
constexpr engine::Color kTitleColor{0.7, 0.7, 0.7, 1};
constexpr engine::Color kModeTextColor{0.6, 0.8, 1, 1};
constexpr engine::Color kHelpTextColor{1, 1, 1, 1};

// Looks up each piece and joins the results with a blank line, so "a" and "b" give "a\n\nb". The
// separator depends on the output so far, not on the index: a first piece that looks up to nothing
// leaves no blank line at the top.
std::string joinPieces(const TextLookup& text, std::initializer_list<const char*> pieces) {
    std::string out;
    for (const char* piece : pieces) {
        if (!out.empty()) out += "\n\n";
        out += text.lookup(piece);
    }
    return out;
}

}  // namespace

// Two ids lead to the mode description; any other id, an empty one included, falls back to the
// general help.
HelpPage helpPageOf(const std::string& id) {
    return id == "gameModeDesc" || id == "gameModeContext" ? HelpPage::modeDescription : HelpPage::gameHelp;
}

// Panic and Frenzy are tested for by mode, and every other mode gets the Tumbrix text, so a new
// mode needs its own branch here to be described properly.
HelpEntry modeDescription(GameMode mode, const TextLookup& text) {
    HelpEntry entry;
    if (mode == GameMode::GAME_MODE_60S) {
        entry.title = text.lookup("Frenzy Mode");
        entry.text = joinPieces(
            text, {textKey("Now is your chance to get a whole bunch of goodies! Lucky stars, magic keys and frozen "
                           "power ups will all appear in the feeder."),
                   textKey("You've got 60 seconds to grab as much as you can ... but it wont be an easy ride."),
                   textKey("Every second the feeder will speed up and pile on the pressure - just don't flunk it!")});
    } else if (mode == GameMode::GAME_MODE_RELAPSE) {
        entry.title = text.lookup("Panic Mode");
        entry.text = joinPieces(
            text, {textKey("DON'T panic!"),
                   textKey("Fast and furious is the name of the game. Speed Demons, Block Storms, Frozen Blocks and "
                           "the occasional Virus will all conspire to hinder your progress!"),
                   textKey("Fear not, help is at hand in the form of volatile bolts of energy, which will violently "
                           "strike down from the heavens above, destroying a random number of blocks on the board.")});
    } else {
        entry.title = text.lookup("Tumbrix Mode");
        entry.text = joinPieces(
            text, {textKey("This is classic Tumbrix at its best."),
                   textKey("Sit back, unwind and enjoy a relaxing game of block busting fun!"),
                   textKey("Check out Panic mode for a more intense game and don't forget to play the Frenzy mode for "
                           "all your free goodies!")});
    }
    // This ends the last line without adding an empty one: showGameModeDesc stops once its start
    // index reaches the end of the text.
    entry.text += "\n";
    return entry;
}

// These entries leave the icon empty, so showHelp puts their text straight under the title. The
// order here is the order on the page.
std::vector<HelpEntry> gameHelpSections(const TextLookup& text) {
    return {
        {text.lookup("Game Play"),
         joinPieces(text, {textKey("Touch a group of three or more blocks of the same color to clear. New blocks are "
                                   "fed onto the board from the bottom of the screen."),
                           textKey("It is your job to stop the rows of blocks from reaching the top of the board. "
                                   "Good Luck!")}),
         {}},
        {text.lookup("Bonus Points"),
         joinPieces(text, {textKey("Swipe along the piece feeder to immediately insert another row into the board "
                                   "and receive a score bonus.")}),
         {}},
        {text.lookup("Energy"),
         joinPieces(text, {textKey("An energy bolt is used up every time a round of Frenzy is played. Frenzy can no "
                                   "longer be played when the player has run out of energy."),
                           textKey("New energy is awarded every 15 minutes or the player can purchase additional "
                                   "energy from the shop.")}),
         {}},
        {text.lookup("Lucky Stars"),
         joinPieces(text, {textKey("The lucky star is the game currency and can be used to purchase power ups, "
                                   "energy and extra lives from the shop.")}),
         {}},
        {text.lookup("Power Ups"),
         joinPieces(text,
                    {textKey("These are the key to your success in achieving maximum points and climbing the "
                             "leaderboards."),
                     textKey("Power ups are fed into the feeder and onto the board for immediate use. A single tap "
                             "will activate the power up and reek havoc and destruction."),
                     textKey("They can also be collected for later use and are stored alongside the board in the "
                             "power up grid. Tapping a power up will send it down into the the feeder, ready for "
                             "use."),
                     textKey("You can find lots of power ups in the Frenzy round or purchase them from the shop with "
                             "your lucky stars."),
                     textKey("The Daily Play Bonus round is a good source of free power ups.")}),
         {}},
        {text.lookup("Keys"),
         joinPieces(text, {textKey("Some of the blocks in the Panic mode are locked and require a key of the right "
                                   "type to unlock. The keys can be found when playing the Frenzy mode and are stored "
                                   "with the power ups on the grid. Tap a key to send it down into the feeder.")}),
         {}},
    };
}

// The order of this list is the order in which showHelp asks for the pieces and shows them, below
// the general sections. The vector is built on the first call and shared by later ones.
const std::vector<int>& helpItemIds() {
    // Item ids are the values of the pieces that carry them.
    static const std::vector<int> ids{
        BOMB_PIECE_VALUE,
        COLOR_DESTROY_PIECE_VALUE,
        CROSS_DESTROY_PIECE_VALUE,
        VERTICAL_DESTROY_PIECE_VALUE,
        SLOW_FEEDER_PIECE_VALUE,
        STOP_FEEDER_PIECE_VALUE,
        NUCLEAR_BOMB_PIECE_VALUE,
        ONE_LIVE_PIECE_VALUE,
        TWO_LIVES_PIECE_VALUE,
        LEFT_BLOWING_PIECE_VALUE,
        RIGHT_BLOWING_PIECE_VALUE,
        BRONZE_KEY_PIECE_VALUE,
        SILVER_KEY_PIECE_VALUE,
        GOLD_KEY_PIECE_VALUE,
        BOARD_DEFRAGMENTER_PIECE_VALUE,
        REVERSE_FEEDER_PIECE_VALUE,
        LIGHTING_BALL_PIECE_VALUE,
        STAR_PIECE_VALUE,
        BAG_OF_STARS_PIECE_VALUE,
        CHEST_OF_STARS_PIECE_VALUE,
        EXTRA_TIME_PIECE_VALUE,
        EXTRA_TIME_2_PIECE_VALUE,
        EXTRA_TIME_3_PIECE_VALUE,
        RESET_TIME_PIECE_VALUE,
    };
    return ids;
}

// The item source may be an empty function; showHelp then shows the general sections alone.
HelpHandler::HelpHandler(ShellContext& context, HelpItemSource items) : ctx_(context), items_(std::move(items)) {}

// The close button's callback captures this, so the page must not stay in its parent group after
// the handler is gone.
HelpHandler::~HelpHandler() {
    if (page_) page_->removeSelf();
}

std::string HelpHandler::fontName(const std::string& file) const {
    return GameFont::forDevice(ctx_.device).getFontName(file);
}

// Can be called again on the same handler: the earlier page is taken out first, and the titles and
// icon count that state reports start afresh.
void HelpHandler::create(const ModalRecordPtr& params, engine::Group& group) {
    if (page_) page_->removeSelf();
    // A default record stands in for missing params, because the code below reads params_ without
    // a test and a null params_ means the page is closed.
    params_ = params ? params : std::make_shared<ModalRecord>();
    titles_.clear();
    icons_ = 0;
    // Comes before buildFrame, which takes its images from the help sheet.
    ctx_.datablock.loadHelpAssets();
    buildFrame(group);
    if (helpPageOf(params_->id) == HelpPage::modeDescription) {
        showGameModeDesc(params_->mode);
    } else {
        showHelp();
    }
}

// page_ may already be null here, since closeHelp drops the page itself when the handler is not a
// control scene.
void HelpHandler::destroy(const engine::SceneEvent&, engine::Group&) {
    if (page_) page_->removeSelf();
    page_.reset();
    view_.reset();
    params_.reset();
    ctx_.datablock.unloadHelpAssets();
}

void HelpHandler::buildFrame(engine::Group& parent) {
    page_ = engine::Group::create();
    ctx_.tvn.setPos(page_.get());
    parent.insert(page_);
    auto sheet = ctx_.sheets.sheet("help");
    auto board = engine::Image::fromSheet(sheet, "HELP_BOARD");
    page_->insert(board);
    view_ = engine::ScrollView::create(ctx_.engine, {.width = kViewWidth, .height = kViewHeight});
    page_->insert(view_);
    auto close = engine::Button::create(ctx_.engine, sheet, "CLOSE_BUTTON", [this] {
        ctx_.sound.playButtonSound();
        closeHelp();
    });
    // Puts the button 12 units in from the right and upper edges of the board, measured from the
    // board's centre. A board of 400 by 300 gives (188, -138).
    close->setPosition(board->width() / 2 - 12, -board->height() / 2 + 12);
    page_->insert(close);
}

void HelpHandler::showGameModeDesc(GameMode mode) {
    const HelpEntry entry = modeDescription(mode, ctx_.text);
    titles_.push_back(entry.title);
    const auto measurer = ctx_.engine.textMeasurer();
    auto title = engine::Text::create({.text = entry.title,
                                       .font = fontName(ctx_.localization.getTitleFont()),
                                       .fontSize = 18,
                                       .align = engine::TextAlign::center,
                                       .color = kTitleColor},
                                      measurer);
    title->setPosition(kViewWidth / 2, 15);
    view_->insertContent(title);
    // Each line its own text, so an empty line keeps the paragraphs apart.
    const std::string font = fontName(ctx_.localization.getTextFont());
    // Measures a single space to get the height of a blank line, used below as the least advance
    // for an empty text.
    const double emptyHeight = engine::Text::create({.text = " ", .font = font, .fontSize = 14}, measurer)->height();
    double y = 35;
    std::size_t start = 0;
    // Splits at each newline. "A\n\nB\n" gives "A", an empty line and "B"; start is then 5, the
    // size of the text, and the loop ends.
    while (start < entry.text.size()) {
        std::size_t end = entry.text.find('\n', start);
        if (end == std::string::npos) end = entry.text.size();
        auto line = engine::Text::create({.text = entry.text.substr(start, end - start),
                                          .font = font,
                                          .fontSize = 14,
                                          .width = kWrapWidth,
                                          .align = engine::TextAlign::left,
                                          .color = kModeTextColor},
                                         measurer);
        // Anchoring at the top left makes y the upper edge of the line, so adding its height gives
        // the place of the next one, however many rows the text wraps to.
        line->anchorX = 0;
        line->anchorY = 0;
        line->setPosition(kTextLeft, y);
        view_->insertContent(line);
        y += std::max(line->height(), line->text().empty() ? emptyHeight : 0.0);
        // Steps over the newline. For a last line without one, end is the text size, so start
        // passes it and the loop stops.
        start = end + 1;
    }
}

// Lays out all entries in one column, with y carrying the running position from one entry to the
// next. With a text 50 high and no icon, the first title is at 10, its text starts at 30, y
// becomes 80 and the next title is at 105.
void HelpHandler::showHelp() {
    std::vector<HelpEntry> entries = gameHelpSections(ctx_.text);
    for (int id : helpItemIds()) {
        HelpEntry item = items_ ? items_(id) : HelpEntry{};
        // An id for which the source gives neither title nor text is left out, so no empty gap
        // appears in the list.
        if (!item.title.empty() || !item.text.empty()) entries.push_back(std::move(item));
    }
    const auto measurer = ctx_.engine.textMeasurer();
    const std::string titleFont = fontName(ctx_.localization.getTitleFont());
    const std::string textFont = fontName(ctx_.localization.getTextFont());
    auto gameSheet = ctx_.sheets.sheet("game");
    // Starts below zero because each entry first adds 25, which puts the first title at 10.
    double y = -15;
    for (const HelpEntry& entry : entries) {
        titles_.push_back(entry.title);
        y += 25;
        auto title = engine::Text::create({.text = entry.title,
                                           .font = titleFont,
                                           .fontSize = 18,
                                           .align = engine::TextAlign::center,
                                           .color = kTitleColor},
                                          measurer);
        title->setPosition(kViewWidth / 2, y);
        view_->insertContent(title);
        // An entry whose icon is unnamed, or not found in the game sheet, is still shown, just
        // without a picture and without space kept for it.
        if (!entry.icon.empty() && gameSheet && gameSheet->frame(entry.icon)) {
            auto icon = engine::Image::fromSheet(gameSheet, entry.icon);
            icon->setPosition(kViewWidth / 2, y + icon->height());
            view_->insertContent(icon);
            // Moves the text down past the icon. With y at 10 and an icon 40 high, the icon is
            // placed at 50, y becomes 60 and the text starts at 80.
            y += icon->height() + 10;
            ++icons_;
        }
        auto text = engine::Text::create({.text = entry.text,
                                          .font = textFont,
                                          .fontSize = 14,
                                          .width = kWrapWidth,
                                          .align = engine::TextAlign::left,
                                          .color = kHelpTextColor},
                                         measurer);
        text->anchorX = 0;
        text->anchorY = 0;
        text->setPosition(kTextLeft, y + 20);
        view_->insertContent(text);
        y += text->height() + 20;
    }
}

// Shared by the close button and press. The local params keeps the record alive until onClose has
// run, although params_ is already empty by then.
void HelpHandler::closeHelp() {
    if (!page_ || !params_) return;
    // Taking the params marks the page closed: a second press while the
    // overlay fades does nothing.
    ModalRecordPtr params = std::move(params_);
    // As a control scene the handler leaves its page in place and lets the modal close, with
    // destroy removing the page later; otherwise it takes the page down at once.
    if (isControlScene) {
        if (modal) modal->close();
    } else {
        page_->removeSelf();
        page_.reset();
        view_.reset();
    }
    if (params && params->onClose) params->onClose();
    // Stays last, after onClose, so no member of the handler is used once the modal has been told.
    if (modal) modal->onHandlerClosed(this);
}

// Runs a control by name and returns whether it was handled; unknown names, and any name before
// create or after closing, give false.
bool HelpHandler::press(const std::string& name) {
    if (!page_ || !view_ || !params_) return false;
    if (name == "close") {
        ctx_.sound.playButtonSound();
        closeHelp();
        return true;
    }
    if (name == "help-down" || name == "help-up") {
        // Moves by one full view height. Scrolling down lowers the position, so "help-down" from 0
        // asks for -244.
        view_->scrollTo(view_->scrollPosition() + (name == "help-down" ? -kViewHeight : kViewHeight));
        return true;
    }
    return false;
}

// Gives JSON null unless a page is open. For a mode description, "page" is the id it was opened
// with, so the two ids that lead there can be told apart.
nlohmann::json HelpHandler::state() const {
    if (!page_ || !view_ || !params_) return nullptr;
    return {{"page", helpPageOf(params_->id) == HelpPage::gameHelp ? "gameHelp" : params_->id},
            {"mode", gameModeNumber(params_->mode)},
            {"entries", titles_},
            {"icons", icons_},
            {"scroll", view_->scrollPosition()},
            {"minScroll", view_->minScrollPosition()}};
}
