/*
 * Runs a one-time gift from the wheel to the granted items. The start method marks the gift as
 * used and opens the wheel; luckySpinStopped turns the angle into a pack and puts the question
 * over the wheel. No clears the offer and readies another spin, while Yes draws the contents and
 * hands them to the reveal helper. Both a completed reveal and one that cannot begin end in
 * finish, which runs the caller's callback and resumes the music paused at the start.
 */
#include "shell/welcome-bonus.h"

#include "levels/item-catalogue.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/text.h"
#include "shell/award-bonus-helper.h"
#include "shell/daily-bonus-handler.h"
#include "shell/datablock.h"
#include "shell/game-dialogs.h"
#include "shell/modal-scene.h"
#include "tvn/tvn-list.h"

namespace {

// Where the bag sits, from the screen's centre, in the question and after.
constexpr double kBagX = -10;
constexpr double kBagY = 20;

const char* const kQuestion = textKey("Would you like to open this bag? \nSelect 'No' for a re-spin.");

// A draw of 2 with a chance of 30 in 100, else 1.
int oneOrTwo(engine::Random& random) { return random.random(1, 100) <= 30 ? 2 : 1; }

}  // namespace

// The angle is not wrapped: 90 gives pack 2 and 90.5 gives pack 4, but 450 and -10 both fall
// through to pack 1.
int welcomePackForAngle(double angle) {
    if (angle > 0 && angle <= 90) return 2;
    if (angle > 90 && angle <= 180) return 4;
    if (angle > 180 && angle <= 270) return 3;
    return 1;
}

// Pack 1 adds up to 23 items and pack 4 to 10, without touching the generator. Any number other
// than 1 and 4 takes the drawn branch.
WelcomePackCounts welcomePackCounts(int pack, engine::Random& random) {
    switch (pack) {
        case 1:
            return {
                .stars = 10, .bombs = 5, .leftRockets = 2, .slowFeeders = 2, .colourCrushers = 2, .nuclearBombs = 2};
        case 4:
            return {.stars = 5, .bombs = 2, .leftRockets = 1, .slowFeeders = 1, .colourCrushers = 1, .nuclearBombs = 0};
        default:
            break;
    }
    WelcomePackCounts counts;
    // Each draw advances the shared generator, so reordering these lines would change the contents
    // a given random sequence produces.
    counts.stars = random.random(5, 7);
    counts.bombs = random.random(2, 4);
    counts.leftRockets = oneOrTwo(random);
    counts.slowFeeders = oneOrTwo(random);
    counts.colourCrushers = oneOrTwo(random);
    counts.nuclearBombs = 1;
    return counts;
}

std::vector<int> welcomePackItems(const WelcomePackCounts& counts, engine::Random& random) {
    TVNList<int> items;
    // The order here is the list's order before the shuffle, so it too affects the result for a
    // given random sequence. A count of 0 adds nothing, as with pack 4's nuclear bombs.
    const std::pair<int, int> runs[] = {
        {ITEM_STAR_ID, counts.stars},
        {ITEM_LEFT_BLOWING_ID, counts.leftRockets},
        {ITEM_SLOW_FEEDER_ID, counts.slowFeeders},
        {ITEM_BOMB_ID, counts.bombs},
        {ITEM_COLOR_DESTROY_ID, counts.colourCrushers},
        {ITEM_NUCLEAR_BOMB_ID, counts.nuclearBombs},
    };
    for (const auto& [id, count] : runs)
        for (int i = 0; i < count; ++i) items.push(id);
    items.shuffle(random);
    std::vector<int> out;
    // The list counts from 1, so the loop runs up to and including its length.
    for (std::size_t i = 1; i <= items.length(); ++i) out.push_back(*items.objectAtIndex(i));
    return out;
}

WelcomeBonusHandler::WelcomeBonusHandler(ShellContext& context, DailyBonusHandler& daily, AwardBonusHelper& reveal)
    : ctx_(context), daily_(daily), reveal_(reveal) {}

WelcomeBonusHandler::~WelcomeBonusHandler() = default;

// A refused call returns before storing the callback, so its `done` never runs and the caller has
// to carry on by itself.
bool WelcomeBonusHandler::start(std::function<void()> done) {
    Record& state = ctx_.records.state;
    if (recordFlag(state, "showedWelcomeBonus", false)) return false;
    callback_ = std::move(done);
    // Saved before anything is granted: an interrupted pack never comes again.
    state["showedWelcomeBonus"] = true;
    ctx_.gameData.saveState(state);
    ctx_.sound.pauseMusic();
    daily_.didGiveWelcomeBonus();
    auto record = std::make_shared<ModalRecord>();
    record->target = "lucky-spin";
    // Needs this object to be owned by a shared_ptr already; otherwise the weak pointer is empty
    // and the wheel has no listener.
    record->listener = weak_from_this();
    record->bonusPack = true;
    // If the wheel cannot open, finishing at once still runs the callback and resumes the music.
    // The result stays true because the flag is already spent.
    if (!ctx_.openOverlay(record, OverlayStyle::dialog)) finish();
    return true;
}

void WelcomeBonusHandler::luckySpinStopped(double angle, std::function<void()> prepareNewSpin, std::function<void()>) {
    prepareNewSpin_ = std::move(prepareNewSpin);
    // From here until the answer, rewardState reports this pack.
    pack_ = welcomePackForAngle(angle);
    bag_ = ctx_.datablock.createGiftBagOpenEffectAnim(pack_);
    bag_->x = kBagX;
    bag_->y = kBagY;
    auto overlay = ctx_.engine.scenes().overlay();
    auto* modal = overlay ? dynamic_cast<ModalScene*>(overlay.get()) : nullptr;
    if (!modal) return;
    auto record = std::make_shared<ModalRecord>();
    record->target = "dialog";
    record->id = "welcomePackAwardConfirm";
    record->packIcon = bag_;
    record->onAwardConfirmedYes = [this] { onConfirmedYes(); };
    record->onAwardConfirmedNo = [this] { onConfirmedNo(); };
    modal->showScene(record, false);
}

void WelcomeBonusHandler::onConfirmedNo() {
    pack_ = 0;
    bag_.reset();
    // Called through a copy, so the function stays alive if a new spin replaces the member while
    // it runs.
    if (auto again = prepareNewSpin_) again();
}

void WelcomeBonusHandler::onConfirmedYes() {
    const int pack = pack_;
    // Cleared before the reveal, so rewardState stops reporting an open choice.
    pack_ = 0;
    auto& random = ctx_.engine.random();
    // The counts are drawn before the shuffle, since the inner call has to return first.
    std::vector<int> items = welcomePackItems(welcomePackCounts(pack, random), random);
    // The same bag plays its opening in the reveal, which grants the items
    // one by one and then closes the overlay with the wheel.
    auto bag = std::move(bag_);
    if (!reveal_.reveal("welcomePack", bag, std::move(items), [this] { finish(); })) finish();
}

void WelcomeBonusHandler::finish() {
    // The member is emptied before the call, so a second finish cannot run it again, and a
    // callback stored during the call is not wiped.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
    ctx_.sound.resumeMusic();
}

// The item lists are empty at this stage because the contents are drawn only after Yes.
nlohmann::json WelcomeBonusHandler::rewardState() const {
    if (!pack_) return nullptr;
    return {{"source", "welcomePack"},
            {"stage", "choose"},
            {"pack", pack_},
            {"items", nlohmann::json::array()},
            {"granted", nlohmann::json::array()}};
}

DialogPtr createWelcomePackConfirmationDialog(DialogHandler& h, const ModalRecordPtr& params) {
    DialogPtr dialog = h.newDialog(params, "welcomePackAwardConfirm");
    dialog->params->title.clear();
    h.addDialogFrame(*dialog);
    // With the close button hidden, the question is left to its Yes and No buttons, each of which
    // passes an answer back.
    dialog->closeBtn->visible = false;
    ShellContext& ctx = h.context();
    auto bag = dialog->params->packIcon;
    if (bag) dialog->group->insert(bag);
    auto text = dialogText(ctx, ctx.text.lookup(kQuestion), dialog->boardWidth() * 0.8);
    // Below the frame's title band, above the bag.
    text->y = -dialog->boardHeight() / 2 + 64;
    dialog->group->insert(text);
    auto yes = withDialog(dialog, [&h](const DialogPtr& d) {
        // The bag outlives the question: lifted out of it (into a group that
        // goes at once, which leaves it in none) before the question goes.
        if (auto icon = d->params->packIcon) engine::Group::create()->insert(icon);
        auto answer = d->params->onAwardConfirmedYes;
        h.closeDialog(d);
        if (answer) answer();
    });
    // The bag is not lifted out here: onConfirmedNo drops it, and the next stop of the wheel
    // creates another.
    auto no = withDialog(dialog, [&h](const DialogPtr& d) {
        auto answer = d->params->onAwardConfirmedNo;
        h.closeDialog(d);
        if (answer) answer();
    });
    addBottomButtons(h, *dialog, {{"yes", "dialog/YES_BUTTON", yes}, {"no", "dialog/NO_BUTTON", no}});
    return dialog;
}

// The name must equal the record id set in luckySpinStopped, which asks for the dialog by it.
void registerWelcomePackDialog(DialogHandler& h) {
    h.registerBuilder("welcomePackAwardConfirm", createWelcomePackConfirmationDialog);
}
