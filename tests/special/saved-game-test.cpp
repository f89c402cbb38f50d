// The feeder's record of a saved game: round trip and the bounds a loaded
// record is held to.
#include <gtest/gtest.h>

#include <limits>

#include "board/saved-game.h"

namespace {

// Dumping and parsing again sends the record through real JSON text, so 246.12 must survive being
// printed and read back. The increment of -3 must keep its sign: negative values are legal and are
// not raised to 0.
TEST(FeederData, SurvivesTheRecordAndItsJsonText) {
    FeederData data{7, 246.12, -3};
    const Record text = Record::parse(data.toRecord().dump());
    auto back = FeederData::fromRecord(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rowsCount, 7);
    EXPECT_DOUBLE_EQ(back->speed, 246.12);
    EXPECT_EQ(back->speedIncrement, -3);
}

// For a refused record the three expected numbers are zero fillers, because the test returns
// before it compares them.
struct FeederCase {
    const char* json;
    bool usable;
    int rows, increment;
    double speed;
};

class FeederRecordTable : public ::testing::TestWithParam<FeederCase> {};

TEST_P(FeederRecordTable, LoadsClampsOrRefuses) {
    const auto c = GetParam();
    auto data = FeederData::fromRecord(Record::parse(c.json));
    // The assertion ends the test on a mismatch, so the reads through data below cannot touch an
    // empty optional.
    ASSERT_EQ(data.has_value(), c.usable) << c.json;
    if (!data) return;
    EXPECT_EQ(data->rowsCount, c.rows);
    EXPECT_EQ(data->speedIncrement, c.increment);
    EXPECT_DOUBLE_EQ(data->speed, c.speed);
}

// Out of range numbers are treated in two ways. Rows and increment are clamped, -4 rows to 0 and
// 1e15 to the maximum, while a speed of 0 or 1e9 is replaced by 300.
INSTANTIATE_TEST_SUITE_P(
    Records, FeederRecordTable,
    ::testing::Values(FeederCase{R"({"rowsCount":3,"speed":300,"speedIncrement":2})", true, 3, 2, 300},
                      FeederCase{R"({"rowsCount":-4,"speed":60,"speedIncrement":0})", true, 0, 0, 60},
                      FeederCase{R"({"rowsCount":1e15,"speed":300,"speedIncrement":-1e15})", true, SAVED_MAX_ROWS_COUNT,
                                 -SAVED_MAX_SPEED_INCREMENT, 300},
                      FeederCase{R"({"rowsCount":1,"speed":0,"speedIncrement":1})", true, 1, 1, 300},
                      FeederCase{R"({"rowsCount":1,"speed":1e9,"speedIncrement":1})", true, 1, 1, 300},
                      FeederCase{R"({"speed":300,"speedIncrement":1})", false, 0, 0, 0},
                      FeederCase{R"({"rowsCount":"3","speed":300,"speedIncrement":1})", false, 0, 0, 0},
                      FeederCase{R"([1,2,3])", false, 0, 0, 0}, FeederCase{R"(null)", false, 0, 0, 0}));

// The record is built in memory because JSON text has no way to write NaN.
TEST(FeederData, ANonFiniteNumberIsRefused) {
    Record r{{"rowsCount", std::numeric_limits<double>::quiet_NaN()}, {"speed", 300}, {"speedIncrement", 0}};
    EXPECT_FALSE(FeederData::fromRecord(r).has_value());
}

}  // namespace
