/*
 * Checks how emitter files become EmitterParams, at two levels. The plain tests hand text straight
 * to parsePex or parseJson together with a texture name, which the record carries back. The
 * ParticleFiles tests go through loadParams with real files in a temporary folder: there the
 * path's ending picks the reader, the texture must be readable too, and a refusal leaves one line
 * in the captured log.
 */
#include "common/particle-designer.h"

#include "platform/files.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::EmitterParams;

namespace {

// Only the eight signature bytes are genuine PNG, and the explicit length counts exactly those.
// Loads that succeed with this file show that the texture check does not need an image that can be
// decoded.
const std::string PNG = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the image";

// Places the elements directly under the root, the only level the reader takes fields from.
std::string pex(const std::string& children) {
    return "<?xml version=\"1.0\"?>\n<particleEmitterConfig>" + children + "</particleEmitterConfig>";
}

class ParticleFiles : public ::testing::Test {
protected:
    // The process id in the folder name keeps test runs in parallel processes apart. The folder
    // must exist before the first write, since a file stream does not create it and write() does
    // not check for failure.
    ParticleFiles() : root_(fs::temp_directory_path() / ("pex-test-" + std::to_string(getpid()))) {
        fs::create_directories(root_);
        write("t.png", PNG);
        // The sink swallows the output while capture keeps the lines for the tests to read.
        log_.setSink([](std::string_view) {});
        log_.capture(true);
    }
    ~ParticleFiles() override { fs::remove_all(root_); }
    void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
    std::optional<EmitterParams> load(const std::string& path, const std::string& texture = "t.png") {
        return particleDesigner::loadParams(resources_, log_, path, texture);
    }

    fs::path root_;
    // Built from root_, so it must stay declared after it.
    engine::ResourceReader resources_{root_};
    engine::Log log_;
};

TEST(ParticleDesignerRead, FieldsFollowTheReadingRules) {
    const std::string text =
        pex("<speed value=\"12.5\"/><speed value=\"99\"/>"  // the first of a name counts
            "<startColor red=\"0.5\" green=\"0.25\" blue=\"1\" alpha=\"0.75\"/>"
            "<particleLifeSpan value=\"1.5\"/>"  // the designer's spelling
            "<particleLifespanVariance value=\"0.25\"/>"
            "<duration/>"                       // attribute missing: the default
            "<blendFuncSource value=\"one\"/>"  // not a number: the default
            "<maxParticles value=\" 40 \"/>"
            "<group><angle value=\"45\"/></group>"  // not a child of the root: unread
            "<absolutePosition value=\"true\"/>");
    // The second argument is the only source of the texture name here; the text has no texture
    // element.
    auto p = particleDesigner::parsePex(text, "images/x.png");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->speed, 12.5);
    EXPECT_EQ(p->startColorRed, 0.5);
    EXPECT_EQ(p->startColorGreen, 0.25);
    EXPECT_EQ(p->startColorBlue, 1);
    EXPECT_EQ(p->startColorAlpha, 0.75);
    EXPECT_EQ(p->particleLifespan, 1.5);
    EXPECT_EQ(p->particleLifespanVariance, 0.25);
    // Two kinds of absence differ: an element without a usable value keeps the struct's default,
    // as here, while an element that is missing altogether gives 0, as for gravity below.
    EXPECT_EQ(p->duration, EmitterParams{}.duration);
    EXPECT_EQ(p->blendFuncSource, EmitterParams{}.blendFuncSource);
    EXPECT_EQ(p->maxParticles, 40);
    EXPECT_EQ(p->angle, 0);
    EXPECT_EQ(p->gravityx, 0);  // no gravity element
    EXPECT_EQ(p->gravityy, 0);
    EXPECT_EQ(p->blendFuncDestination, 0);  // missing element: 0, not the default
    // The text "true" does not switch the flag on; the next test shows that "1" does.
    EXPECT_FALSE(p->absolutePosition);
    EXPECT_EQ(p->textureFileName, "images/x.png");
}

TEST(ParticleDesignerRead, OnlyTheDesignersSpellingsAndExactOneCount) {
    struct Case {
        std::string children;
        double lifespan;
        bool absolute;
    };
    // In the first row the lower-case "span" is not recognised, so the lifespan stays 0. In the
    // second, "1.0" equals one as a number and still gives false, so the flag goes by the text.
    const Case cases[] = {
        {"<particleLifespan value=\"2\"/><absolutePosition value=\"1\"/>", 0, true},
        {"<particleLifeSpan value=\"2\"/><absolutePosition value=\"1.0\"/>", 2, false},
        {"<absolutePosition/>", 0, false},
    };
    for (const Case& c : cases) {
        auto p = particleDesigner::parsePex(pex(c.children), "t.png");
        ASSERT_TRUE(p) << c.children;
        EXPECT_EQ(p->particleLifespan, c.lifespan) << c.children;
        EXPECT_EQ(p->absolutePosition, c.absolute) << c.children;
    }
}

// 1e300 is finite and is cut to the limit, while nan, inf and the overflowing 1e999 fall back to
// the defaults. Attributes are judged one by one: gravity loses its x and keeps its y of -3.
TEST(ParticleDesignerRead, HostileNumbersAreHeldOrRefused) {
    auto p = particleDesigner::parsePex(
        pex("<maxParticles value=\"1e300\"/><speed value=\"nan\"/><angle value=\"inf\"/><gravity x=\"1e999\" y=\"-3\"/>"),
        "t.png");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->maxParticles, particleDesigner::MAX_PARTICLES);
    EXPECT_EQ(p->speed, EmitterParams{}.speed);
    EXPECT_EQ(p->angle, EmitterParams{}.angle);
    EXPECT_EQ(p->gravityx, EmitterParams{}.gravityx);
    EXPECT_EQ(p->gravityy, -3);
}

TEST(ParticleDesignerRead, JsonRecordsTakeTheirFieldsByName) {
    auto p = particleDesigner::parseJson(
        R"({"speed": 7, "particleLifespan": 2, "absolutePosition": true, "angle": "90", "textureFileName": "no.png"})",
        "t.png");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->speed, 7);
    EXPECT_EQ(p->particleLifespan, 2);
    EXPECT_TRUE(p->absolutePosition);
    EXPECT_EQ(p->angle, 0);  // a text is not a number
    // The caller's texture name wins over the one in the record.
    EXPECT_EQ(p->textureFileName, "t.png");
    EXPECT_FALSE(particleDesigner::parseJson("[1, 2]", "t.png"));
}

TEST_F(ParticleFiles, EndingsAreComparedWithoutCase) {
    write("a.PEX", pex("<speed value=\"3\"/>"));
    write("b.Json", R"({"speed": 4})");
    auto a = load("a.PEX");
    auto b = load("b.Json");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->speed, 3);
    EXPECT_EQ(b->speed, 4);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ParticleFiles, WhatCannotBeUsedGivesNothingAndOneLine) {
    write("ok.pex", pex("<speed value=\"3\"/>"));
    write("broken.pex", "<particleEmitterConfig><speed value=\"3\"");
    write("empty.pex", "");
    write("bad.png", "not an image");
    struct Case {
        std::string path, texture, line;
    };
    const Case cases[] = {
        {"t.png", "t.png", "Unrecognized particle file type for filename: t.png"},
        {"missing.pex", "t.png", "cannot read the emitter file missing.pex"},
        {"../outside.pex", "t.png", "cannot read the emitter file ../outside.pex"},
        {"broken.pex", "t.png", "cannot use the emitter file broken.pex"},
        {"empty.pex", "t.png", "cannot use the emitter file empty.pex"},
        {"ok.pex", "missing.png", "no readable texture missing.png"},
        {"ok.pex", "bad.png", "no readable texture bad.png"},
    };
    for (const Case& c : cases) {
        // Without this the lines of earlier cases would add up and the count of one would fail.
        log_.clear();
        EXPECT_FALSE(load(c.path, c.texture)) << c.path << " " << c.texture;
        // Ends the test on a mismatch, because the next check indexes the first line.
        ASSERT_EQ(log_.lines().size(), 1u) << c.path << " " << c.texture;
        EXPECT_NE(log_.lines()[0].find(c.line), std::string::npos) << log_.lines()[0];
    }
}

}  // namespace
