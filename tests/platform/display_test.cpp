/*
 * Checks the tree of display objects by itself, with no engine and no screen. Groups own their
 * children through shared pointers, and the first tests cover order, moving between groups and
 * permanent removal. The later ones follow coordinates from an object through its parents, using
 * position, scale, rotation and anchors, and compare bounds and hits with boxes worked out by
 * hand. Text gets its size from a measurer that the test can supply.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/container.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/line.h"
#include "platform/rect.h"
#include "platform/text.h"

using namespace engine;

namespace {

// Lists the children from back to front as raw pointers, so the tests compare identity and not
// content.
std::vector<DisplayObject*> order(const Group& g) {
    std::vector<DisplayObject*> out;
    for (const auto& c : g.children()) out.push_back(c.get());
    return out;
}

}  // namespace

TEST(Group, InsertOrderFrontBackAndMoveBetweenGroups) {
    auto g = Group::create();
    auto a = Rect::create(1, 1), b = Rect::create(1, 1), c = Rect::create(1, 1);
    g->insert(a);
    g->insert(b);
    g->insertAt(0, c);
    EXPECT_EQ(order(*g), (std::vector<DisplayObject*>{c.get(), a.get(), b.get()}));
    toFront(*c);
    EXPECT_EQ(order(*g), (std::vector<DisplayObject*>{a.get(), b.get(), c.get()}));
    toBack(*b);
    EXPECT_EQ(order(*g), (std::vector<DisplayObject*>{b.get(), a.get(), c.get()}));
    // b is already in the group, so this moves it and the count stays at 3.
    g->insertAt(99, b);  // past the end appends; re-inserting moves
    EXPECT_EQ(order(*g), (std::vector<DisplayObject*>{a.get(), c.get(), b.get()}));

    auto other = Group::create();
    // Inserting into another group takes a out of the first one, but that is a move and must not
    // mark it as removed.
    other->insert(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(g->numChildren(), 2u);
    EXPECT_FALSE(a->isRemoved());
}

TEST(Group, RefusesCyclesAndRemovedObjects) {
    auto outer = Group::create(), inner = Group::create();
    outer->insert(inner);
    // inner already sits in outer; accepting this would make each the other's ancestor, and a walk
    // up the parents would never end.
    EXPECT_FALSE(inner->insert(outer));
    EXPECT_FALSE(inner->insert(inner));
    auto r = Rect::create(1, 1);
    r->removeSelf();
    EXPECT_FALSE(outer->insert(r));
    EXPECT_EQ(outer->numChildren(), 1u);
}

// Removing a group marks its whole subtree as removed and drops the listeners. A removed object
// refuses new listeners, and further calls on it do nothing.
TEST(Group, RemovalIsForGoodAndReachesChildren) {
    auto root = Group::create(), g = Group::create();
    auto child = Rect::create(1, 1);
    root->insert(g);
    g->insert(child);
    int touches = 0;
    child->addTouchListener([&](const TouchEvent&) { return ++touches > 0; });
    g->removeSelf();
    EXPECT_TRUE(g->isRemoved());
    EXPECT_TRUE(child->isRemoved());
    EXPECT_FALSE(child->hasTouchListeners());
    EXPECT_EQ(root->numChildren(), 0u);
    // Calls on removed objects are harmless.
    g->removeSelf();
    child->removeSelf();
    toFront(*child);
    EXPECT_FALSE(child->addTouchListener([](const TouchEvent&) { return true; }));
    EXPECT_EQ(touches, 0);
}

TEST(Group, RemovingSiblingsWhileWalkingACopy) {
    auto g = Group::create();
    std::vector<std::shared_ptr<Rect>> rects;
    for (int i = 0; i < 5; ++i) {
        rects.push_back(Rect::create(1, 1));
        g->insert(rects.back());
    }
    // The copy is what makes the loop valid, since removeAt changes the group's own list. It also
    // holds references, so removed objects can still be asked for their state.
    auto copy = g->children();
    for (auto& c : copy) {
        // With children 0 to 4, visiting 0 removes 4, visiting 1 removes 3 and visiting 2 removes
        // itself; 3 and 4 are then skipped, which leaves 0 and 1.
        if (!c->isRemoved()) g->removeAt(g->numChildren() - 1);  // remove the top each time
    }
    EXPECT_EQ(g->numChildren(), 2u);  // the walk removed 3 before reaching removed ones
    g->removeAll();
    EXPECT_EQ(g->numChildren(), 0u);
    for (auto& r : rects) EXPECT_TRUE(r->isRemoved());
}

TEST(Group, LastReferenceDroppedInsideRemoveSelf) {
    auto root = Group::create();
    std::weak_ptr<Rect> weak;
    {
        auto r = Rect::create(1, 1);
        weak = r;
        root->insert(r);
    }
    // lock() makes a temporary reference that lasts until the end of this statement. With the
    // parent's reference gone, the rect dies there, before the next line looks.
    weak.lock()->removeSelf();  // the parent held the only reference
    EXPECT_TRUE(weak.expired());
}

TEST(DisplayObject, CoordinatesThroughNestedTransforms) {
    auto root = Group::create(), g = Group::create();
    root->insert(g);
    g->x = 100;
    g->y = 50;
    g->rotation = 90;  // clockwise: local +x points down
    g->xScale = g->yScale = 2;
    auto r = Rect::create(10, 20);
    r->x = 5;
    g->insert(r);
    // r's origin is (5, 0) in g. Scaling gives (10, 0), the clockwise quarter turn (0, 10), and
    // adding g's position (100, 60).
    const Point p = r->localToContent(0, 0);
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 60, 1e-9);
    auto back = r->contentToLocal(p.x, p.y);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 0, 1e-9);
    EXPECT_NEAR(back->y, 0, 1e-9);
    auto b = r->contentBounds();
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->width(), 40, 1e-9);  // height 20 x scale 2 lies across after the turn
    EXPECT_NEAR(b->height(), 20, 1e-9);
    // A scale of 0 flattens the group to a line, so there is no way back to local coordinates and
    // the result is empty.
    g->xScale = 0;
    EXPECT_FALSE(r->contentToLocal(1, 1));
}

// The default anchors centre the box on its position: 95..105 x 90..110. Anchors of 0 put its top
// left corner there: 100..110 x 100..120. Points exactly on the edge count as hits.
TEST(DisplayObject, AnchorsPlaceTheBox) {
    auto r = Rect::create(10, 20);
    r->x = 100;
    r->y = 100;
    EXPECT_TRUE(r->hitsPoint(95, 90));
    EXPECT_FALSE(r->hitsPoint(94, 90));
    r->anchorX = 0;
    r->anchorY = 0;
    EXPECT_FALSE(r->hitsPoint(95, 90));
    EXPECT_TRUE(r->hitsPoint(110, 120));
}

TEST(Group, BoundsAreTheChildrensUnion) {
    auto g = Group::create();
    // An empty group has no bounds at all, rather than a box of size zero.
    EXPECT_FALSE(g->contentBounds());
    auto a = Rect::create(10, 10), b = Rect::create(10, 10);
    a->setPosition(0, 0);
    b->setPosition(100, 50);
    g->insert(a);
    g->insert(b);
    auto bounds = g->contentBounds();
    ASSERT_TRUE(bounds);
    // Each rect is centred on its position: a spans -5..5 both ways, b spans 95..105 x 45..55.
    EXPECT_DOUBLE_EQ(bounds->xMin, -5);
    EXPECT_DOUBLE_EQ(bounds->xMax, 105);
    EXPECT_DOUBLE_EQ(bounds->yMax, 55);
}

// The box is 150..250 x 175..225. The child reaches past it on every side, so the bounds come from
// the box alone, and (260, 210) misses although the child lies under it.
TEST(Container, ClipsBoundsAndHitsToItsBox) {
    auto c = Container::create(100, 50);
    c->setPosition(200, 200);
    auto big = Rect::create(400, 400);
    c->insert(big);
    auto b = c->contentBounds();
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->xMin, 150);
    EXPECT_DOUBLE_EQ(b->xMax, 250);
    EXPECT_DOUBLE_EQ(b->yMin, 175);
    EXPECT_TRUE(c->clipsChildren());
    EXPECT_TRUE(c->hitsPoint(240, 210));
    EXPECT_FALSE(c->hitsPoint(260, 210));
}

TEST(Line, KeepsItsPointsAndHitsNearTheStroke) {
    auto line = Line::create(10, 10, 110, 10);
    line->strokeWidth = 4;
    EXPECT_DOUBLE_EQ(line->x, 10);
    // The end is kept relative to the line's own position: 110 - 10.
    EXPECT_DOUBLE_EQ(line->end().x, 100);
    // Half the stroke is 2, so a point 1.5 off the line hits and one 3 off misses.
    EXPECT_TRUE(line->hitsPoint(60, 11.5));
    EXPECT_FALSE(line->hitsPoint(60, 13));
    EXPECT_FALSE(line->hitsPoint(115, 10));
    line->x = 20;  // moving the object moves the whole line
    auto b = line->contentBounds();
    ASSERT_TRUE(b);
    // The line now runs from 20 to 120, and its bounds grow by half the stroke at each end.
    EXPECT_DOUBLE_EQ(b->xMin, 18);
    EXPECT_DOUBLE_EQ(b->xMax, 122);
}

TEST(Rect, ResizesAndKeepsItsPaint) {
    auto r = Rect::create(-5, 10);
    // A negative width becomes 0.
    EXPECT_DOUBLE_EQ(r->width(), 0);
    r->setWidth(30);
    EXPECT_DOUBLE_EQ(r->width(), 30);
    r->setFillGradient({{1, 0, 0, 1}, {0, 0, 1, 1}, GradientDirection::down});
    EXPECT_TRUE(r->gradient);
    // Points are fractions of the rect's box with y pointing down, so they stay valid when the
    // rect is resized.
    EXPECT_EQ(r->gradient->unitPoints(), (std::pair<Point, Point>{{0.5, 0}, {0.5, 1}}));
    r->gradient->direction = GradientDirection::left;
    EXPECT_EQ(r->gradient->unitPoints(), (std::pair<Point, Point>{{1, 0.5}, {0, 0.5}}));
    // Explicit points win over the direction, which is still set to left here.
    r->gradient->start = Point{1, 0};  // corner to opposite corner
    r->gradient->end = Point{0, 1};
    EXPECT_EQ(r->gradient->unitPoints(), (std::pair<Point, Point>{{1, 0}, {0, 1}}));
    r->setFillColor(0, 1, 0, 0.5);
    EXPECT_FALSE(r->gradient);  // a plain colour replaces the gradient
    EXPECT_EQ(r->fill, (Color{0, 1, 0, 0.5}));
}

TEST(Text, MeasuresThroughItsMeasurer) {
    // Gives sizes that can be checked by hand: each byte is as wide as the font size, so "abc" at
    // 10 is 30 wide. Changing the text or the font size must show up in the next width or height.
    struct Fixed : TextMeasurer {
        TextSize measure(std::string_view text, const TextStyle& s) const override {
            return {static_cast<double>(text.size()) * s.fontSize, s.fontSize};
        }
    };
    auto t = Text::create({.text = "abc", .font = "f.ttf", .fontSize = 10}, std::make_shared<Fixed>());
    EXPECT_DOUBLE_EQ(t->width(), 30);
    t->setText("abcdef");
    EXPECT_DOUBLE_EQ(t->width(), 60);
    t->setFontSize(20);
    EXPECT_DOUBLE_EQ(t->height(), 20);
}

TEST(Text, ApproximateMeasureWrapsAndCountsCjkWide) {
    ApproximateTextMeasurer m;
    // The third value is the wrap width; 0 means lines break only at line feeds.
    const TextStyle oneLine{"f", 20, 0, TextAlign::left};
    const TextSize latin = m.measure("abcd", oneLine);
    const TextSize cjk = m.measure("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\x82", oneLine);  // 4 CJK chars
    EXPECT_DOUBLE_EQ(latin.width, 4 * 0.55 * 20);
    // Counted by character, not by byte: the string has 12 bytes but 4 characters, each a full
    // font size wide, which makes 80.
    EXPECT_DOUBLE_EQ(cjk.width, 4 * 20);
    // A line is 1.2 times the font size high.
    EXPECT_DOUBLE_EQ(latin.height, 24);
    const TextStyle wrapped{"f", 20, 60, TextAlign::center};
    const TextSize two = m.measure("abcd efgh", wrapped);  // each word 44 wide
    // Two words of 44 don't fit in 60 together, so the text takes two lines of 24.
    EXPECT_DOUBLE_EQ(two.height, 48);
    EXPECT_DOUBLE_EQ(m.measure("a\nb\nc", oneLine).height, 72);
}
