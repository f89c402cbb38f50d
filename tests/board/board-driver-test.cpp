// The board's driver commands and state fields, through the registry.
#include "board-rig.h"

#include "board/board-driver.h"
#include "platform/driver-registry.h"
#include "tvn/tvn-utils.h"

namespace {

// Adds a driver registry to the board rig and records the touches the commands send, so tests can
// check a command by its effect on input.
struct DriverRig : BoardRig {
    engine::DriverRegistry registry;
    bool hasBoard = true;
    std::vector<engine::TouchEvent> touches;

    DriverRig() {
        // The target is asked for through a callback rather than stored, so a test can clear
        // hasBoard after registration and the commands and state fields see no board.
        registerBoardDriver(registry, eng(), [this]() -> BoardDriverTarget {
            if (!hasBoard) return {};
            return {&board, &feeder};
        });
        eng().touch().addAppListener([this](const engine::TouchEvent& e) {
            touches.push_back(e);
            return true;
        });
    }
    // An empty result means the command was accepted; text is the reason for a refusal. That is
    // why the tests expect false on success.
    std::optional<std::string> run(const std::string& name, engine::DriverRegistry::Args args) {
        const auto* cmd = registry.findCommand(name);
        if (!cmd) return "no command " + name;
        return cmd->handler(args);
    }
};

TEST(BoardDriver, StateFieldsDescribeTheBoardAndFeeder) {
    DriverRig rig;
    rig.setBoard(R"(
        4...........
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ...........7
    )");
    rig.setFeeder({2, 5});
    rig.board.lockBoard(true);
    const nlohmann::json state = rig.registry.stateFields();
    ASSERT_EQ(state["board"].size(), 11u);
    for (const auto& row : state["board"]) EXPECT_EQ(row.size(), 12u);
    // Opposite corners hold different values, which shows that the row comes first and the column
    // second. Empty cells are reported as 0.
    EXPECT_EQ(state["board"][0][0], 4);
    EXPECT_EQ(state["board"][10][11], 7);
    EXPECT_EQ(state["board"][5][5], 0);
    EXPECT_EQ(state["feeder"], nlohmann::json::array({2, 5}));
    // The lock is separate from the engine state: a locked board still reports ready.
    EXPECT_EQ(state["engineState"], "ENGINE_STATE_READY");
    EXPECT_EQ(state["locked"], true);

    rig.hasBoard = false;
    const nlohmann::json none = rig.registry.stateFields();
    EXPECT_TRUE(none["board"].is_null());
    EXPECT_TRUE(none["engineState"].is_null());
}

TEST(BoardDriver, TapCellTouchesThatCellsCentre) {
    DriverRig rig;
    ASSERT_FALSE(rig.run("tap-cell", {"3", "7"}));
    ASSERT_EQ(rig.touches.size(), 2u);
    EXPECT_EQ(rig.touches[0].phase, engine::TouchPhase::began);
    EXPECT_EQ(rig.touches[1].phase, engine::TouchPhase::ended);
    const TVNUtils tvn(rig.eng().content().width, rig.eng().content().height);
    // Turns the touch back into a cell with the same conversions that input uses, so the test
    // holds without fixed screen coordinates.
    const auto cell =
        rig.utils->getPieceIndex(tvn.convertTouchPosX(rig.touches[0].x), tvn.convertTouchPosY(rig.touches[0].y));
    EXPECT_EQ(cell, (CellIndex{3, 7}));
}

TEST(BoardDriver, SwipeFeederIsASwipeOverTheFeeder) {
    DriverRig rig;
    ASSERT_FALSE(rig.run("swipe-feeder", {}));
    ASSERT_GE(rig.touches.size(), 3u);
    const TVNUtils tvn(rig.eng().content().width, rig.eng().content().height);
    const auto& start = rig.touches.front();
    bool swiped = false;
    // A swipe is judged from the first touch to a later moved one, and one moved touch that
    // qualifies is enough. The three touches required above are the least that can hold a start, a
    // move and an end.
    for (const auto& t : rig.touches) {
        if (t.phase != engine::TouchPhase::moved) continue;
        swiped = swiped || rig.utils->isFeederSwipe(tvn.convertTouchPosX(start.x), tvn.convertTouchPosY(start.y),
                                                    tvn.convertTouchPosX(t.x), tvn.convertTouchPosY(t.y));
    }
    EXPECT_TRUE(swiped);
    EXPECT_EQ(rig.touches.back().phase, engine::TouchPhase::ended);
}

TEST(BoardDriver, MalformedCommandsAreRefused) {
    DriverRig rig;
    // Row 11 and column 12 are the first values past the 11 by 12 board. The rest are wrong
    // counts, a letter, a negative number and a decimal.
    const std::vector<engine::DriverRegistry::Args> bad{{},          {"3"},       {"a", "1"},      {"11", "0"},
                                                        {"0", "12"}, {"-1", "0"}, {"1", "2", "3"}, {"1.5", "2"}};
    for (const auto& args : bad) EXPECT_TRUE(rig.run("tap-cell", args)) << args.size();
    EXPECT_TRUE(rig.run("swipe-feeder", {"now"}));
    rig.hasBoard = false;
    // These arguments are valid, so the refusal comes from the absent board.
    EXPECT_TRUE(rig.run("tap-cell", {"1", "1"}));
    EXPECT_TRUE(rig.run("swipe-feeder", {}));
    // Touches pile up over the whole test, so this covers every refused command above: none sent
    // even a first touch.
    EXPECT_TRUE(rig.touches.empty());
}

}  // namespace
