/*
 * Checks the small services around the engine one by one: random ranges, screen scaling, device
 * and locale lookup, address opening, app and key events, dates and logging. Each test builds its
 * own objects, so none depends on another having run. Inputs are mostly tables or fixed seeds, and
 * callbacks append to local vectors so that both the calls and their order can be compared. The
 * exception is one check against the real system clock.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/app-events.h"
#include "platform/clock.h"
#include "platform/content-area.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/random.h"

using namespace engine;

// With one argument the range is 1 to n, with two it runs between both, ends included, and with
// none it is a fraction from 0 up to but not including 1.
TEST(Random, RangesAreInclusiveAndTheDistributionCoversThem) {
    Random r(3);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) {
        const int v = r.random(6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 6u);
    // An even spread gives about 1000 hits per value. Chance alone moves that by some 30, so 800
    // leaves wide room, and the fixed seed makes the outcome repeat.
    for (auto [v, n] : seen) EXPECT_GT(n, 800) << v;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.random(-5, 5);
        ASSERT_GE(v, -5);
        ASSERT_LE(v, 5);
        const double d = r.random();
        ASSERT_GE(d, 0);
        ASSERT_LT(d, 1);
    }
    // Odd bounds still give a number: an upper bound of 0 answers 1, equal bounds answer that
    // bound, and reversed bounds are taken as the range between them.
    EXPECT_EQ(r.random(0), 1);
    EXPECT_EQ(r.random(5, 5), 5);
    const int swapped = r.random(10, 8);
    EXPECT_TRUE(swapped >= 8 && swapped <= 10);
}

TEST(Random, SameSeedSameSequence) {
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const double x = a.random();
        EXPECT_EQ(x, b.random());
        // The |= operator does not short-circuit, so c draws a number in each round and stays in
        // step with a and b.
        differs |= x != c.random();
    }
    EXPECT_TRUE(differs);
}

TEST(ContentArea, ScaleViewableSizeAndSuffix) {
    struct Case {
        double w, h;
        int pw, ph;
        double scale;
        double viewW, viewH;
        std::string suffix;
    };
    const std::vector<ImageSuffix> suffixes = {{"@4x", 2.5}, {"@2x", 1.5}};
    // The scale is the larger of the two side ratios, so the content fills the screen. For 640x400
    // on 1920x1080 the ratios are 3 and 2.7; scale 3 leaves 1080 / 3 = 360 visible units of
    // height. The suffix is the one with the highest threshold that the scale reaches: 3 passes
    // 2.5 and gives @4x, 2 passes only 1.5, and 1 passes neither.
    const Case cases[] = {
        {640, 400, 1280, 800, 2, 640, 400, "@2x"},  {640, 400, 640, 400, 1, 640, 400, ""},
        {640, 400, 1920, 1080, 3, 640, 360, "@4x"},  // wider screen: top and bottom cropped
        {512, 384, 1024, 768, 2, 512, 384, "@2x"},  {600, 400, 1136, 640, 1.8933333333, 600, 338.028169, "@2x"},
    };
    for (const Case& c : cases) {
        ContentArea area{c.w, c.h, c.pw, c.ph, suffixes};
        SCOPED_TRACE(c.pw);
        EXPECT_NEAR(area.scale(), c.scale, 1e-6);
        EXPECT_NEAR(area.viewableWidth(), c.viewW, 1e-4);
        EXPECT_NEAR(area.viewableHeight(), c.viewH, 1e-4);
        EXPECT_NEAR(area.actualWidth(), c.viewW, 1e-4);  // filling the screen, the two agree
        EXPECT_EQ(area.suffix(), c.suffix);
    }
    ContentArea wide{640, 400, 1920, 1080, suffixes};
    // 360 of the 400 content units are visible, so half of the missing 40 is cut at the top and
    // screen pixel 0 lies at content y 20. Across, nothing is cut: pixel 960 / 3 = 320.
    EXPECT_NEAR(wide.screenOriginY(), 20, 1e-9);
    EXPECT_NEAR(wide.toContentY(0), 20, 1e-9);
    EXPECT_NEAR(wide.toContentX(960), 320, 1e-9);
}

TEST(ContentArea, ResolvesTheBestExistingFile) {
    // The scale is 3 here, so both suffixes qualify. They are listed in rising order, unlike in
    // the test above, and @4x must still be tried first.
    ContentArea area{640, 400, 1920, 1200, {{"@2x", 1.5}, {"@4x", 2.5}}};
    std::vector<std::string> files = {"images/a@2x.png", "images/b@4x.png", "images/b@2x.png"};
    // Stands in for the file system, so the test needs no image files on disk.
    auto exists = [&](const std::string& p) { return std::find(files.begin(), files.end(), p) != files.end(); };
    EXPECT_EQ(area.resolveImagePath("images/a.png", exists), "images/a@2x.png");
    EXPECT_EQ(area.resolveImagePath("images/b.png", exists), "images/b@4x.png");
    // With no suffixed file found, the plain path comes back even though it does not exist either;
    // the caller has to cope with a missing file.
    EXPECT_EQ(area.resolveImagePath("images/c.png", exists), "images/c.png");
    // The only dot belongs to the directory name, so it must not be taken for the start of a file
    // extension.
    EXPECT_EQ(area.resolveImagePath("dir.v2/noext", exists), "dir.v2/noext");
    // At scale 1 the @2x threshold of 1.5 is not reached, so the larger image is passed over
    // although it exists.
    ContentArea small{640, 400, 640, 400, {{"@2x", 1.5}}};
    EXPECT_EQ(small.resolveImagePath("images/a.png", exists), "images/a.png");
}

TEST(Device, ProfilesAndLocale) {
    const DeviceRecord* desktop = findDeviceProfile("desktop");
    ASSERT_TRUE(desktop);
    EXPECT_EQ(desktop->longSide(), 1280);
    EXPECT_EQ(desktop->shortSide(), 800);
    EXPECT_EQ(findDeviceProfile("toaster"), nullptr);
    EXPECT_EQ(findDeviceProfile("kindle")->targetAppStore, "amazon");
    for (const auto& name : deviceProfileNames()) EXPECT_TRUE(findDeviceProfile(name)) << name;

    struct Case {
        const char* value;
        const char* lang;
        const char* country;
    };
    // The encoding after the dot and the modifier after the @ are dropped, and the country is put
    // in upper case. A language alone leaves the country empty. C, POSIX, null and text that is no
    // locale fall back to en and US.
    const Case cases[] = {{"de_DE.UTF-8", "de", "DE"}, {"zh_CN", "zh", "CN"},  {"ja", "ja", ""},
                          {"C", "en", "US"},           {"POSIX", "en", "US"},  {nullptr, "en", "US"},
                          {"pt_br@euro", "pt", "BR"},  {"../../x", "en", "US"}};
    for (const Case& c : cases) {
        std::string lang, country;
        readSystemLocale(c.value, lang, country);
        // The null case is printed as a word because streaming a null char pointer is undefined.
        EXPECT_EQ(lang, c.lang) << (c.value ? c.value : "null");
        EXPECT_EQ(country, c.country) << (c.value ? c.value : "null");
    }
}

TEST(Device, UrlOpenerPassesOnlyPlainAddresses) {
    UrlOpener opener;
    std::vector<std::string> opened;
    EXPECT_FALSE(opener.open("https://example.org"));  // no handler yet
    opener.setHandler([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(opener.open("https://example.org/page?x=1"));
    EXPECT_TRUE(opener.open("market://details?id=x"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("https://x.org/; rm -rf ~"));
    EXPECT_FALSE(opener.open("-https://x"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    // The count shows that refused addresses never got as far as the handler, not merely that open
    // returned false.
    EXPECT_EQ(opened.size(), 2u);
}

TEST(AppEvents, SuspendResumeExitAndBackKey) {
    AppEvents app;
    std::vector<AppEventType> seen;
    app.addSystemListener([&](AppEventType t) { seen.push_back(t); });
    app.resume();  // not suspended: nothing
    app.suspend();
    app.suspend();  // once until a resume
    app.resume();
    // The app was resumed just before, so close has to send the suspend itself. The second close
    // adds nothing to the list.
    app.close();  // closing the window suspends, then exits
    app.close();
    EXPECT_EQ(seen, (std::vector<AppEventType>{AppEventType::suspend, AppEventType::resume, AppEventType::suspend,
                                               AppEventType::exit}));

    AppEvents keys;
    std::vector<std::string> order;
    ListenerId first = keys.addKeyListener([&](const KeyEvent& k) {
        order.push_back("first");
        return k.keyName == "back" && k.phase == KeyPhase::up;
    });
    keys.addKeyListener([&](const KeyEvent&) {
        order.push_back("second");
        return false;
    });
    // A listener that returns true ends the round, so "second" does not hear the back key going
    // up. For the key going down "first" declines and "second" is asked, which gives first, first,
    // second.
    EXPECT_TRUE(keys.key({"back", KeyPhase::up}));
    EXPECT_FALSE(keys.key({"back", KeyPhase::down}));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "second"}));
    keys.removeKeyListener(first);
    EXPECT_FALSE(keys.key({"back", KeyPhase::up}));
    // An unhandled back key is only reported as false by key(). It does not request the exit by
    // itself; that takes an explicit requestExit.
    EXPECT_FALSE(keys.exitRequested());
    keys.requestExit();
    EXPECT_TRUE(keys.exitRequested());
}

TEST(SystemTime, ManualTimeGivesTheDate) {
    ManualSystemTime t(86400 * 365);  // 1971-01-01
    EXPECT_EQ(t.today(), (CalendarDate{1971, 1, 1}));
    // 31 days later is the first of February, and the 5 spare seconds do not change the date. The
    // total is 365 + 31 = 396 days plus 5 seconds.
    t.advance(86400 * 31 + 5);
    EXPECT_EQ(t.today(), (CalendarDate{1971, 2, 1}));
    EXPECT_EQ(t.secondsSinceEpoch(), 86400 * 396 + 5);
    SystemTime real;
    // Needs a machine whose clock is set later than mid-November 2023.
    EXPECT_GT(real.secondsSinceEpoch(), 1700000000);
}

TEST(Log, CapturesPlainLines) {
    Log log;
    std::vector<std::string> sunk;
    // The sink is handed a view, so the line is copied into a string to outlast the call.
    log.setSink([&](std::string_view l) { sunk.emplace_back(l); });
    log.capture(true);
    log.print(">>> unknown piece state");
    // A part of a line is enough for a match.
    EXPECT_TRUE(log.contains("unknown piece"));
    EXPECT_FALSE(log.contains("absent"));
    EXPECT_EQ(sunk, (std::vector<std::string>{">>> unknown piece state"}));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}
