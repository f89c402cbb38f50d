// The saved board: round trip through its stored form, and records that are
// not what this game wrote.
#include "board-rig.h"

namespace {

using nlohmann::json;

TEST(SavedBoard, RoundTripKeepsValuesColoursAndCollectibles) {
    BoardRig rig;
    rig.setBoard(R"(
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ....1.......
        ....12......
        ..a12B3.....
    )");
    // Special pieces have no character in the drawing, so they are put into their cells by hand.
    // Columns 7 and 8 of the bottom row are empty in the drawing above.
    const PiecePos& at = rig.utils->getPiecePos(10, 7);
    PiecePtr crusher = rig.utils->createPiece(COLOR_DESTROY_PIECE_VALUE, &at, rig.layer.get());
    crusher->colorValue = 4;
    rig.board.cells()[10][7].take(crusher);
    const PiecePos& at2 = rig.utils->getPiecePos(10, 8);
    PiecePtr bomb = rig.utils->createPiece(BOMB_PIECE_VALUE, &at2, rig.layer.get());
    bomb->collectibleTransform();
    rig.board.cells()[10][8].take(bomb);
    const std::string before = rig.text();

    // Going through dump and parse tests the text that would be stored, not just the object in
    // memory. Rows and columns become objects with decimal string keys, hence "10" and "7".
    const json stored = json::parse(rig.board.getSaveBoardData().toRecord().dump());
    EXPECT_TRUE(stored["board"]["10"]["7"].contains("colorValue"));
    auto data = BoardData::fromRecord(stored, &rig.eng().log());
    ASSERT_TRUE(data);
    // A second rig has its own engine and board, so whatever it shows came from the record.
    BoardRig other;
    ASSERT_TRUE(other.board.loadGame(&*data, false));
    EXPECT_TRUE(other.board.isStateReady());
    EXPECT_EQ(other.text(), before);
    // The text drawing shows any value above 9 as '#', so matching text does not prove the colour
    // or the collectible flag. They are checked one by one here, along with the tint, which has to
    // be set again from the colour.
    EXPECT_EQ(other.board.board()[10][7].piece->colorValue, 4);
    EXPECT_EQ(other.board.board()[10][7].piece->sprite->tint, TumbrixUtils::getPieceBlendColor(4));
    EXPECT_TRUE(other.board.board()[10][8].isCollectible());
    // Locks and frost are not saved: the pieces come back plain.
    EXPECT_FALSE(other.board.board()[10][2].isFrozen());
    EXPECT_FALSE(other.board.board()[10][5].isLocked());
    EXPECT_TRUE(other.piecesAtRest());
}

// The pieces in rows 3, 6 and 10 of column 0 settle to rows 8, 9 and 10 in the same order, 5 above
// 6 above 7. The cells hold their final values as soon as loadGame returns; only the animated drop
// still has to run.
TEST(SavedBoard, LoadingClosesTheHolesOfPiecesThatWereFalling) {
    BoardData data;
    data.board[3][0].value = 5;
    data.board[6][0].value = 6;
    data.board[10][0].value = 7;
    BoardRig rig;
    ASSERT_TRUE(rig.board.loadGame(&data, true));
    EXPECT_TRUE(rig.board.isStateSetupBoard());
    EXPECT_EQ(rig.board.board()[10][0].value, 7);
    EXPECT_EQ(rig.board.board()[9][0].value, 6);
    EXPECT_EQ(rig.board.board()[8][0].value, 5);
    EXPECT_EQ(rig.board.getFilledCellsCount(), 3);
    // Row 8, column 0 starts last: after 1070 ms, falling for 240 ms.
    rig.advance(BoardEngine::LOAD_DROP_IN_DELAY + 1310 - 2 * engine::kFrameMs);
    EXPECT_EQ(rig.controller.count("boardFilled"), 0);
    rig.advance(3 * engine::kFrameMs);
    EXPECT_EQ(rig.controller.count("boardFilled"), 1);
}

TEST(SavedBoard, EmptyRecordIsReadyAtOnceAndAbsentOneIsRefused) {
    BoardRig rig;
    BoardData empty;
    // Even with the drop animation asked for, no piece has to fall, so the board does not wait in
    // the setup state.
    EXPECT_TRUE(rig.board.loadGame(&empty, true));
    EXPECT_TRUE(rig.board.isStateReady());
    EXPECT_FALSE(rig.board.loadGame(nullptr, true));
}

// A record with one piece in the bottom left corner. The refusal cases each spoil one spot of it,
// and the last check of that test shows that it is accepted unspoiled.
json goodRecord() {
    BoardData data;
    data.board[10][0].value = 3;
    return data.toRecord();
}

// A fault of shape or type anywhere refuses the whole record, even in a cell that holds no piece,
// such as row 0, column 0. Rows run from "0" to "10" and columns from "0" to "11", and none may be
// left out.
TEST(SavedBoard, WrongShapesAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        json record;
    } cases[] = {
        {"not a record", json::array()},
        {"no board", json{{"rows", 1}}},
        {"board of the wrong type", json{{"board", "full"}}},
        {"missing row",
         [] {
             json r = goodRecord();
             r["board"].erase("4");
             return r;
         }()},
        {"row of the wrong type",
         [] {
             json r = goodRecord();
             r["board"]["4"] = 7;
             return r;
         }()},
        {"missing cell",
         [] {
             json r = goodRecord();
             r["board"]["10"].erase("11");
             return r;
         }()},
        {"cell of the wrong type",
         [] {
             json r = goodRecord();
             r["board"]["0"]["0"] = 3;
             return r;
         }()},
        {"no value",
         [] {
             json r = goodRecord();
             r["board"]["0"]["0"].erase("value");
             return r;
         }()},
        {"text value",
         [] {
             json r = goodRecord();
             r["board"]["0"]["0"]["value"] = "3";
             return r;
         }()},
        {"fractional value",
         [] {
             json r = goodRecord();
             r["board"]["0"]["0"]["value"] = 2.5;
             return r;
         }()},
        {"text flag",
         [] {
             json r = goodRecord();
             r["board"]["0"]["0"]["collectible"] = "yes";
             return r;
         }()},
        {"text colour",
         [] {
             json r = goodRecord();
             r["board"]["0"]["0"]["colorValue"] = "red";
             return r;
         }()},
        {"rows as an array", json{{"board", json::array()}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own log, so the line count covers that one refusal. Capture must be
        // on before fromRecord runs, since the checks read the kept lines.
        engine::Log log;
        log.setSink([](std::string_view) {});
        log.capture(true);
        EXPECT_FALSE(BoardData::fromRecord(c.record, &log)) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_TRUE(log.contains("saved board refused")) << c.name;
    }
    engine::Log log;
    EXPECT_TRUE(BoardData::fromRecord(goodRecord(), &log));
}

// A number that names no piece costs only its own cell, whereas a value of the wrong type refuses
// the whole record.
TEST(SavedBoard, UnknownPieceValuesLoadAsEmptyCells) {
    json r = goodRecord();
    r["board"]["10"]["1"]["value"] = 999;
    r["board"]["10"]["2"]["value"] = 102;  // never a piece
    r["board"]["10"]["3"]["value"] = -4;
    r["board"]["10"]["4"]["value"] = 7.0;                                       // a whole number written as a decimal
    // The low 32 bits of this sum are exactly COLOR_DESTROY_PIECE_VALUE, so narrowing before the
    // range check would turn it into a real piece.
    r["board"]["10"]["6"]["value"] = 4294967296LL + COLOR_DESTROY_PIECE_VALUE;  // not 103 cut short
    // Far beyond every integer type, so it has to be ruled out while still a floating-point
    // number; converting it first would be undefined behaviour.
    r["board"]["10"]["7"]["value"] = 1e300;
    r["board"]["10"]["5"]["value"] = COLOR_DESTROY_PIECE_VALUE;
    r["board"]["10"]["5"]["colorValue"] = 42;  // no colour
    engine::Log log;
    auto data = BoardData::fromRecord(r, &log);
    ASSERT_TRUE(data);
    BoardRig rig;
    ASSERT_TRUE(rig.board.loadGame(&*data, false));
    EXPECT_EQ(rig.board.board()[10][0].value, 3);
    // Each column closes on its own: the unknown pieces left no piece behind.
    EXPECT_TRUE(rig.board.board()[10][1].isEmpty());
    EXPECT_TRUE(rig.board.board()[10][2].isEmpty());
    EXPECT_TRUE(rig.board.board()[10][3].isEmpty());
    EXPECT_EQ(rig.board.board()[10][4].value, 7);
    EXPECT_EQ(rig.board.board()[10][5].value, COLOR_DESTROY_PIECE_VALUE);
    // The piece survives its bad colour: 42 is replaced by 0 and the cell is kept.
    EXPECT_EQ(rig.board.board()[10][5].piece->colorValue, 0);
    // The three are columns 0, 4 and 5, which also proves columns 6 and 7 empty.
    EXPECT_EQ(rig.board.getFilledCellsCount(), 3);
}

}  // namespace

namespace {

TEST(SavedBoard, LoadingStartsFromACleanEngine) {
    BoardRig rig;
    rig.setBoard(R"(
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
    )");
    // Leaves a lock, a running bomb, a marked cell and a pending timer behind, each of which
    // loadGame has to clear.
    rig.board.lockBoard(true);
    rig.board.beginNuclearBomb();
    auto mark = engine::Group::create();
    rig.board.cells()[2][2].markEffect = mark;
    bool strikeRan = false;
    rig.board.startEngineTimer(100, [&] { strikeRan = true; });
    BoardData data;
    data.board[10][5].value = 2;
    ASSERT_TRUE(rig.board.loadGame(&data, false));
    // Well past the timer's 100 ms, so a strike that was merely delayed would have run by now.
    rig.advance(500);
    EXPECT_FALSE(strikeRan);
    EXPECT_FALSE(rig.board.isBoardLocked());
    EXPECT_FALSE(rig.board.isNuclearBombExploding());
    EXPECT_FALSE(rig.board.board()[2][2].markEffect);
    EXPECT_TRUE(rig.board.isBoardReady(true));
}

}  // namespace
