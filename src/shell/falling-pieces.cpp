/*
 * Drops randomly chosen pieces into a static, invisible bowl and plays a sound as they land. start
 * seeds the random numbers, builds the bowl and queues one timer per piece, plus a last one that
 * deactivates the bodies. Contacts from the physics engine go to onContact, which uses each
 * piece's soundPlayed flag to limit the sounds. bowl_ doubles as the started flag, so stop must
 * reset it before start can work again.
 */
#include "shell/falling-pieces.h"

#include "art/physics-shape-set.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "platform/rect.h"
#include "shell/shape-fixtures.h"
#include "tvn/timer.h"

namespace {

const char* const kPieceFrames[] = {"GREEN", "YELLOW", "ORANGE", "RED",  "PINK", "LIGHT_BLUE", "DEEP_BLUE", "GEM1",
                                    "GEM2",  "GEM3",   "GEM4",   "GEM5", "GEM6", "GEM7",       "GEM8",      "GEM9"};

}  // namespace

int FallingPieces::pieceCount(bool smallAndroid, const std::string& suffix) {
    if (smallAndroid) return 50;
    return suffix == "@4x" ? 200 : 100;
}

double FallingPieces::widthFactor(double aspectRatio, double visibleWidth) {
    // A ratio of exactly 1.5 still gives 1. On a wider screen a visible width of 640 gives 1.25.
    return aspectRatio > 1.5 ? visibleWidth / 512 : 1;
}

std::size_t FallingPieces::pendingTimers() const { return timers_.aliveCount(); }

void FallingPieces::start(engine::Group& group) {
    if (isStarted()) return;
    random_.seed(static_cast<std::uint64_t>(ctx_.engine.systemTime().secondsSinceEpoch()));
    const int n = pieceCount(ctx_.device.isSmallAndroidDevice(), ctx_.engine.content().suffix());
    const double k = widthFactor(ctx_.device.aspectRatio, ctx_.engine.content().viewableWidth());

    auto& physics = ctx_.physics;
    physics.start();
    auto bed = engine::Rect::create(1, 1);
    bed->setPosition(-1, -1);
    bed->visible = false;
    group.insert(bed);
    // The points run from one rim down to the floor and up to the other rim; k stretches only x.
    // With k = 1 the bowl is 380 wide at the rim and 320 at the floor.
    auto chain =
        engine::PhysicsFixture::chain({{190 * k, -91}, {160 * k, 100}, {-160 * k, 100}, {-190 * k, -91}}, false);
    // The bowl is in category 1 and collides only with category 2, so a piece's fixtures need that
    // bit to be caught.
    chain.filter.categoryBits = 1;
    chain.filter.maskBits = 2;
    chain.friction = 100;
    physics.addBody(bed, engine::BodyType::Static, {chain});
    bowl_ = bed;
    contactListener_ = physics.addContactListener([this](const engine::PhysicsContact& c) {
        if (c.first && c.second) {
            onContact(*c.first, *c.second);
        }
    });

    // Held weakly, so a waiting timer neither keeps the group alive nor inserts into one that is
    // gone.
    std::weak_ptr<engine::Group> weakGroup = std::static_pointer_cast<engine::Group>(group.shared_from_this());
    for (int i = 1; i <= n; ++i) {
        // Piece 1 comes after 300 to 500 ms and piece 2 after 700 to 900, so the jitter cannot
        // swap two pieces.
        const double delay = 400.0 * i + random_.random(-100, 100);
        timers_.keep(ctx_.timers, ctx_.timers.startTimer(delay, [this, weakGroup] {
            if (auto g = weakGroup.lock()) createPiece(*g);
        }));
    }
    // Leaves the last piece about ten seconds to settle: with 100 pieces this runs at 50000 ms.
    timers_.keep(ctx_.timers, ctx_.timers.startTimer(400.0 * n + 10000, [this] {
        for (auto& p : pieces_) ctx_.physics.setActive(*p.object, false);
        frozen_ = true;
    }));
}

void FallingPieces::createPiece(engine::Group& group) {
    static const art::PhysicsShapeSet shapes = art::physicsData(0.25);
    // The draw is 1-based, hence the - 1. The 16 must match the length of kPieceFrames.
    const char* name = kPieceFrames[random_.random(16) - 1];
    auto image = engine::Image::fromSheet(ctx_.sheets.sheet("menu"), name);
    // Above the rim at y -91, and within the floor's half width of 160 when k is 1.
    image->setPosition(random_.random(-120, 120), -200);
    group.insert(image);
    ctx_.physics.addBody(image, engine::BodyType::Dynamic, physicsFixturesOf(shapes.get(name)));
    pieces_.push_back({image, false});
}

// Finds the piece by object identity. The pointer leads into pieces_, so it must not be kept
// across a createPiece.
FallingPieces::Piece* FallingPieces::findPiece(const engine::DisplayObject& object) {
    for (auto& p : pieces_)
        if (p.object.get() == &object) return &p;
    return nullptr;
}

void FallingPieces::playLanding() {
    ++landingSounds_;
    ctx_.sound.playPieceDropSound();
}

void FallingPieces::onContact(const engine::DisplayObject& a, const engine::DisplayObject& b) {
    Piece* pa = findPiece(a);
    Piece* pb = findPiece(b);
    if (pa && pb) {
        // One sound serves both pieces, and both are marked, so neither sounds again when it later
        // reaches the bowl.
        if (!pa->soundPlayed || !pb->soundPlayed) {
            pa->soundPlayed = pb->soundPlayed = true;
            playLanding();
        }
        return;
    }
    // The bowl may be either side of the contact, so the piece is picked out first and the other
    // side compared with the bowl.
    Piece* piece = pa ? pa : pb;
    const engine::DisplayObject& other = pa ? b : a;
    if (piece && bowl_ && &other == bowl_.get() && !piece->soundPlayed) {
        piece->soundPlayed = true;
        playLanding();
    }
}

void FallingPieces::stop() {
    // Cancelled first, so that no timer can add a piece during the teardown.
    timers_.cancelAll();
    if (contactListener_) ctx_.physics.removeContactListener(contactListener_);
    contactListener_ = {};
    // Only a toy that was started stops the physics; the destructor of an idle one leaves the
    // world alone.
    if (bowl_ || !pieces_.empty()) ctx_.physics.stop();
    for (auto& p : pieces_) p.object->removeSelf();
    pieces_.clear();
    if (bowl_) bowl_->removeSelf();
    bowl_.reset();
    frozen_ = false;
}
