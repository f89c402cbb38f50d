#pragma once
// SplashScene "scripts.splash": the splash image over the first seconds of
// the run, covering the visible area with its bottom edge on the screen's.

#include "platform/scenes.h"
#include "shell/shell-context.h"

class SplashScene : public engine::Scene {
public:
    explicit SplashScene(ShellContext& context) : ctx_(context) {}
    void create(const engine::SceneEvent& event) override;
    void destroy(const engine::SceneEvent& event) override;

    // The image's scale for a visible area of W x H content units.
    static double imageScale(double visibleWidth, double visibleHeight);

private:
    ShellContext& ctx_;
    std::shared_ptr<engine::Group> group_;
};
