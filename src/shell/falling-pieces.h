#pragma once
// FallingPieces: the menu's toy, coloured pieces and gems raining into a
// bowl under the physics engine. Every piece comes from a registered timer,
// and one last timer freezes the pile; stopping cancels them all and ends
// the world, and resets the state so that a later menu starts afresh.

#include <memory>
#include <string>
#include <vector>

#include "platform/group.h"
#include "platform/listener-list.h"
#include "platform/random.h"
#include "platform/scope.h"
#include "platform/timers.h"
#include "shell/shell-context.h"

class FallingPieces {
public:
    explicit FallingPieces(ShellContext& context) : ctx_(context) {}
    ~FallingPieces() { stop(); }
    FallingPieces(const FallingPieces&) = delete;
    FallingPieces& operator=(const FallingPieces&) = delete;

    // How many pieces fall: 50 on a small Android device, 200 with "@4x"
    // images, else 100.
    static int pieceCount(bool smallAndroid, const std::string& imageSuffix);
    // The bowl's width factor: W / 512 on a screen wider than 1.5, else 1.
    static double widthFactor(double aspectRatio, double visibleWidth);

    // Starts the pieces into the group (at most once until stopped).
    void start(engine::Group& group);
    void stop();
    bool isStarted() const { return bowl_ != nullptr; }

    std::size_t piecesCreated() const { return pieces_.size(); }
    std::size_t pendingTimers() const;
    bool isFrozen() const { return frozen_; }
    int landingSounds() const { return landingSounds_; }
    const std::shared_ptr<engine::DisplayObject>& bowl() const { return bowl_; }

private:
    struct Piece {
        std::shared_ptr<engine::DisplayObject> object;
        bool soundPlayed = false;
    };
    void createPiece(engine::Group& group);
    void onContact(const engine::DisplayObject& a, const engine::DisplayObject& b);
    Piece* findPiece(const engine::DisplayObject& object);
    void playLanding();

    ShellContext& ctx_;
    std::shared_ptr<engine::DisplayObject> bowl_;
    std::vector<Piece> pieces_;
    engine::Scope timers_;
    engine::ListenerId contactListener_;
    engine::Random random_{1};
    bool frozen_ = false;
    int landingSounds_ = 0;
};
