/*
 * Checks the reader that turns a saved Lua table literal into JSON without running it. The result
 * of parse acts like an optional: it is tested for truth, then dereferenced. Fixed texts pin down
 * the value mapping, the array-or-object choice and the refusals, among them the size and depth
 * bounds. A mutation run then damages well-formed texts and measures the depth of what still
 * parses with a recursive helper.
 */
#include "player/ostrel-record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

TEST(OstrelRecord, ReadsTheTableAfterTheMarker) {
    // Being a raw string, this hands the backslashes to the reader unprocessed, so decoding \n and
    // \65 is the reader's work.
    const std::string body = R"(local function init()
  local t = {
    level = 4, ["points"] = 1250; -- trailing comment
    flags = { true, false, nil },
    name = "Tumb\"rix\n\65", long = [==[a]]b]==],
    neg = -3, hex = 0x1F, real = 2.5e1, half = -0.5,
    rows = { [0] = { [0] = 3, [11] = 7 }, [10] = {} },
    list = { 101, 118 },
    --[[ a block
    comment ]] gone = nil,
  }
  return t
end
return init())";
    const auto plain = ostrelRecord::parse(body);
    // The braces in this leading comment come before the function, so equal results show they are
    // not taken for the table.
    const auto withPreamble = ostrelRecord::parse("-- saved by the earlier edition { not this }\n" + body);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain, withPreamble);
    const json& r = *plain;
    EXPECT_EQ(r["level"], 4);
    EXPECT_EQ(r["points"], 1250);
    // The trailing nil leaves no element behind.
    EXPECT_EQ(r["flags"], json::array({true, false}));
    EXPECT_EQ(r["name"], "Tumb\"rix\nA");
    // The opening [==[ is closed by ]==] alone, so the inner ]] stays text.
    EXPECT_EQ(r["long"], "a]]b");
    EXPECT_EQ(r["neg"], -3);
    EXPECT_EQ(r["hex"], 31);
    EXPECT_EQ(r["real"], 25);
    EXPECT_EQ(r["half"], -0.5);
    // Indices 0 and 10 do not count up from 1, so rows becomes an object with string keys.
    EXPECT_EQ(r["rows"]["0"]["0"], 3);
    EXPECT_EQ(r["rows"]["0"]["11"], 7);
    EXPECT_EQ(r["rows"]["10"], json::object());
    EXPECT_EQ(r["list"], json::array({101, 118}));
    EXPECT_FALSE(r.contains("gone"));
}

TEST(OstrelRecord, WrittenOutIndicesFromOneAreAnArray) {
    EXPECT_EQ(*ostrelRecord::parse("{[1]='a',[2]='b'}"), json::array({"a", "b"}));
    EXPECT_EQ(*ostrelRecord::parse("{[2]='b'}"), json({{"2", "b"}}));
}

TEST(OstrelRecord, RefusedTexts) {
    const std::string deep = std::string(70, '{') + std::string(70, '}');
    // Well-formed, but the six framing characters push it past MAX_BYTES.
    const std::string huge = "{s='" + std::string(ostrelRecord::MAX_BYTES, 'x') + "'}";
    for (const std::string& text :
         std::vector<std::string>{"", "local function init() return 5 end", "{a = }", "{a = 1", "{'open}",
                                  "{a = 1e999}", "{a = os.exit()}", "{[{}] = 1}", deep, huge}) {
        EXPECT_FALSE(ostrelRecord::parse(text)) << text.substr(0, 40);
    }
}

TEST(OstrelRecord, NestingUpToTheBoundIsRead) {
    const int depth = ostrelRecord::MAX_DEPTH;
    const std::string text = std::string(depth, '{') + std::string(depth, '}');
    EXPECT_TRUE(ostrelRecord::parse(text));
}

}  // namespace

namespace {

// Counts nested containers: a scalar is 0, {} is 1, {"a": {"b": 1}} is 2.
int depthOf(const json& v) {
    int d = 0;
    if (v.is_structured())
        for (const auto& e : v) d = std::max(d, depthOf(e));
    return d + (v.is_structured() ? 1 : 0);
}

// A seeded mutation run over saved-record texts: whatever the text, the reader
// answers a record within the depth bound or nothing, and never runs anything.
TEST(OstrelRecord, MutatedTextsNeverBreakTheReader) {
    const std::vector<std::string> seeds{
        "local function init()\n local t = { level = 4, [\"p\"] = 1; rows = { [0] = { [0] = 3 } }, l = { 1, 2 },"
        " s = 'a\\'b\\65', z = [==[x]]y]==], n = -0x1F, r = 2.5e3 } --[[ c ]] return t end",
        "{ {}, { true, false, nil }, { a = { b = { c = \"d\" } } } }",
    };
    static const char* inserts[] = {"{",  "}",  "[",  "]",  "=",  ",",     "\"", "'",
                                    "--", "[[", "]]", "\\", "0x", "1e999", "nil"};
    // A fixed seed and plain remainders repeat the same edits on each run, so a failure can be
    // reproduced.
    std::mt19937_64 rng(20261226);
    int read = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string t = seeds[rng() % seeds.size()];
        // An erase or resize can empty the text, and rng() % t.size() would then divide by zero.
        for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0 && !t.empty(); --edits) {
            const std::size_t at = rng() % t.size();
            switch (rng() % 4) {
                case 0:
                    t[at] = static_cast<char>(rng());
                    break;
                case 1:
                    t.insert(at, inserts[rng() % std::size(inserts)]);
                    break;
                case 2:
                    t.erase(at, 1 + rng() % 6);
                    break;
                default:
                    t.resize(at);
                    break;
            }
        }
        if (auto r = ostrelRecord::parse(t)) {
            ++read;
            EXPECT_LE(depthOf(*r), ostrelRecord::MAX_DEPTH);
        }
    }
    // Guards against a vacuous run in which every text was refused and no depth was checked.
    EXPECT_GT(read, 0);
}

}  // namespace
