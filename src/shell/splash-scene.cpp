/*
 * Shows a splash picture by building one group on create, scaled so the picture covers the visible
 * area, and taking that group down on destroy.
 */
#include "shell/splash-scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/image.h"
#include "tvn/tvn-utils.h"

// The larger ratio wins, so neither side falls short: 480 by 320 gives max(0.75, 0.8) = 0.8, a
// picture of 512 by 320.
double SplashScene::imageScale(double w, double h) { return std::max({0.1, w / 640, h / 400}); }

void SplashScene::create(const engine::SceneEvent&) {
    group_ = engine::Group::create();
    ctx_.tvn.setPos(group_.get());
    view().insert(group_);
    const auto& content = ctx_.engine.content();
    const double w = content.viewableWidth();
    const double h = content.viewableHeight();
    const double s = imageScale(w, h);
    auto image = engine::Image::fromFile("images/splash/game-splash.jpg", 640, 400);
    image->setScale(s, s);
    image->setPosition(0, h / 2 - 200 * s);
    group_->insert(image);
}

void SplashScene::destroy(const engine::SceneEvent&) {
    if (group_) group_->removeSelf();
    group_.reset();
}
