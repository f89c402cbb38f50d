// The drawn layout of the menu and the game screen, from the art the build
// draws: what the screens place lies where the art leaves room for it.

#include <cstdint>
#include <fstream>
#include <functional>

#include "art/game-sheet.h"
#include "art/sheet-library.h"
#include "platform/image.h"
#include "platform/widget-scroll-view.h"
#include "shell-fixture.h"
#include "shell/languages.h"
#include "shell/shop-handler.h"

namespace {

class Layout : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resourceDir = art::builtAssetsRoot();
        makeApp();
        startToMenu();
    }
};

// Every image in a group's tree drawn from the sheet of that image path and
// the frame of that name (or the whole file when the name is empty).
std::vector<std::shared_ptr<engine::Image>> imagesOf(engine::Group& group, const std::string& path,
                                                     const std::string& frame = "") {
    std::vector<std::shared_ptr<engine::Image>> found;
    std::function<void(engine::Group&)> walk = [&](engine::Group& g) {
        for (const auto& child : g.children()) {
            if (auto image = std::dynamic_pointer_cast<engine::Image>(child)) {
                const auto& sheet = image->sheet();
                if (sheet && sheet->path() == path &&
                    (frame.empty() || sheet->frameIndex(frame) == image->frameNumber()))
                    found.push_back(image);
            }
            if (auto inner = std::dynamic_pointer_cast<engine::Group>(child)) walk(*inner);
        }
    };
    walk(group);
    return found;
}

// The pixel size a PNG file's header gives.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto big = [&](int at) {
        return int(std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
                   std::uint32_t(header[at + 2]) << 8 | header[at + 3]);
    };
    return {big(16), big(20)};
}

// The menu background keeps its own proportions (not stretched to the
// content area) and covers the whole visible screen; the game's name lies
// wholly below the screen's top edge.
TEST_F(Layout, TheMenuBackgroundCoversTheScreenUnstretchedAndTheNameIsNotCut) {
    auto* menu = menuScene();
    ASSERT_NE(menu, nullptr);
    const auto& content = eng->content();
    const double top = content.screenOriginY(), left = content.screenOriginX();

    auto backgrounds = imagesOf(menu->view(), "images/menu/menu-bg.png");
    ASSERT_EQ(backgrounds.size(), 1u);
    const auto bg = backgrounds[0]->contentBounds();
    ASSERT_TRUE(bg);
    const auto [pw, ph] = pngSize(art::builtAssetsRoot() / "images/menu/menu-bg.png");
    ASSERT_GT(ph, 0);
    EXPECT_NEAR((bg->xMax - bg->xMin) / (bg->yMax - bg->yMin), double(pw) / ph, 0.01);
    EXPECT_LE(bg->xMin, left + 0.5);
    EXPECT_GE(bg->xMax, left + content.viewableWidth() - 0.5);
    EXPECT_LE(bg->yMin, top + 0.5);
    EXPECT_GE(bg->yMax, top + content.viewableHeight() - 0.5);

    auto names = imagesOf(menu->view(), "images/menu/menu-assets.png", "name-game");
    ASSERT_EQ(names.size(), 1u);
    const auto box = names[0]->contentBounds();
    const engine::SheetFrame* frame = names[0]->frame();
    ASSERT_TRUE(box && frame);
    // A trimmed frame's drawn part starts sourceY units into its box.
    const double drawnTop = box->yMin + (frame->trimmed ? frame->sourceY : 0);
    EXPECT_GE(drawnTop, top + 1);
}

// The "SCORE" label and the score sit inside the score well of the score
// panel, not over its top edge.
TEST_F(Layout, TheScoreLabelAndTheScoreSitInsideTheScoreWell) {
    startGame("tumbrix");
    GameScene* screen = gameScene();
    ASSERT_NE(screen, nullptr);
    engine::Group& board = *screen->layer(1);
    auto huds = imagesOf(board, "images/game/game-assets.png", "hud");
    auto labels = imagesOf(board, "images/game/game-assets.png", "SCORE_BOARD_SCORE_TEXT");
    ASSERT_EQ(huds.size(), 1u);
    ASSERT_EQ(labels.size(), 1u);
    const auto hud = huds[0]->contentBounds();
    ASSERT_TRUE(hud);
    const double cx = (hud->xMin + hud->xMax) / 2, cy = (hud->yMin + hud->yMax) / 2;
    const art::FrameBox well = art::hudScoreWell();
    // The well lies on the panel's frame.
    EXPECT_GE(cy + well.top, hud->yMin);
    EXPECT_GE(cx + well.left, hud->xMin);
    auto text = screen->text("score");
    ASSERT_TRUE(text);
    for (const auto& item : {labels[0]->contentBounds(), text->contentBounds()}) {
        ASSERT_TRUE(item);
        EXPECT_GE(item->yMin, cy + well.top + 1);
        EXPECT_LE(item->yMax, cy + well.bottom - 1);
        EXPECT_GE(item->xMin, cx + well.left + 1);
        EXPECT_LE(item->xMax, cx + well.right - 1);
    }
}

// What the credits' scroll view shows, scrolled to its top and to its end,
// lies inside the large board: below the title's band, off the rim.
TEST_F(Layout, TheCreditsStayInsideTheirBoard) {
    ASSERT_TRUE(app->press("credits"));
    eng->advance(400);
    const DialogPtr dialog = app->dialogHandler().getTopDialog();
    ASSERT_TRUE(dialog && dialog->board);
    std::shared_ptr<engine::ScrollView> view;
    for (const auto& child : dialog->group->children())
        if (auto v = std::dynamic_pointer_cast<engine::ScrollView>(child)) view = v;
    ASSERT_TRUE(view);
    const auto board = dialog->board->contentBounds();
    ASSERT_TRUE(board);
    // The board's art: a rim of 6 units, the title's band 34 units under it.
    constexpr double kRim = 6, kBand = 34;
    for (const double scroll : {0.0, view->minScrollPosition()}) {
        SCOPED_TRACE(scroll);
        view->scrollTo(scroll);
        const auto shown = view->contentBounds();
        ASSERT_TRUE(shown);
        EXPECT_GE(shown->yMin, board->yMin + kRim + kBand);
        EXPECT_LE(shown->yMax, board->yMax - kRim);
        EXPECT_GE(shown->xMin, board->xMin + kRim);
        EXPECT_LE(shown->xMax, board->xMax - kRim);
    }
    EXPECT_LT(view->minScrollPosition(), 0);  // the last lines need scrolling
}

// In every language, everything a dialog shows but its close button (which
// sits on the board's corner) lies on its board: no translated title, label
// or text runs out of the frame.
TEST_F(Layout, EveryDialogsTextsLieOnItsBoardInEveryLanguage) {
    struct Case {
        const char* kind;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"options", [&] { ASSERT_TRUE(app->press("options")); }},
        {"credits", [&] { ASSERT_TRUE(app->press("credits")); }},
        {"selectLanguage", [&] { ASSERT_TRUE(app->press("globe")); }},
        {"gameModes", [&] { ASSERT_TRUE(app->press("play")); }},
        {"noEnergy",
         [&] {
             setBolts(*app, 0);
             ASSERT_TRUE(app->press("play"));
             eng->advance(400);
             ASSERT_TRUE(app->press("frenzy"));
         }},
        {"pause", [&] { openDialog("pause"); }},
    };
    for (const LanguageInfo& language : interfaceLanguages()) {
        const std::string code(language.code);
        SCOPED_TRACE(code);
        ASSERT_TRUE(app->selectLanguage(code));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            c.open();
            eng->advance(400);
            const DialogPtr dialog = app->dialogHandler().getTopDialog();
            ASSERT_TRUE(dialog && dialog->board);
            ASSERT_EQ(dialog->kind, c.kind);
            const auto board = dialog->board->contentBounds();
            ASSERT_TRUE(board);
            for (const auto& child : dialog->group->children()) {
                if (child == dialog->board || child == dialog->closeBtn || !child->visible) continue;
                const auto box = child->contentBounds();
                if (!box) continue;
                EXPECT_GE(box->xMin, board->xMin);
                EXPECT_LE(box->xMax, board->xMax);
                EXPECT_GE(box->yMin, board->yMin);
                EXPECT_LE(box->yMax, board->yMax);
            }
            // Closed down to the menu again.
            while (app->press("close")) eng->advance(400);
            eng->advance(400);
            ASSERT_TRUE(dialogs().empty());
        }
    }
}

// In every language, the shop cells' titles end inside the dark
// well of the shop's backdrop, in the right-hand column as in the left.
TEST_F(Layout, TheShopCellsTextsStayInsideTheWellInEveryLanguage) {
    // The backdrop's art: its well lies 12 units inside its sides.
    constexpr double kWellInset = 12;
    for (const LanguageInfo& language : interfaceLanguages()) {
        const std::string code(language.code);
        SCOPED_TRACE(code);
        makeApp();
        startToMenu();
        ASSERT_TRUE(app->selectLanguage(code));
        ASSERT_TRUE(app->press("shop"));
        eng->advance(400);
        auto* modal = eng->scenes().getScene(kModalScene).get();
        ASSERT_NE(modal, nullptr);
        auto backdrops = imagesOf(modal->view(), "images/shop/shop-board.png");
        ASSERT_EQ(backdrops.size(), 1u);
        const auto backdrop = backdrops[0]->contentBounds();
        ASSERT_TRUE(backdrop);
        for (const char* tab : {"powerUps", "energy", "lives"}) {
            SCOPED_TRACE(tab);
            ASSERT_TRUE(app->press(tab));
            auto& view = *app->shopHandler().scrollView();
            const auto& columns = view.content().children();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // The column on the view's right (the first on its left).
                view.scrollTo(-210.0 * (c == 0 ? 0 : c - 1));
                for (const auto& cell : dynamic_cast<engine::Group&>(*columns[c]).children())
                    for (const auto& part : dynamic_cast<engine::Group&>(*cell).children()) {
                        // The cell's first text is its title (a wrapped text is as wide as its box).
                        auto* title = dynamic_cast<engine::Text*>(part.get());
                        if (!title) continue;
                        const auto box = title->contentBounds();
                        ASSERT_TRUE(box);
                        EXPECT_LE(box->xMax, backdrop->xMax - kWellInset) << title->text();
                        EXPECT_GE(box->xMin, backdrop->xMin + kWellInset) << title->text();
                        break;
                    }
            }
        }
    }
}

}  // namespace
