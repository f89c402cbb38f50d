// engine::Scope: what an object starts ends with it, whoever owns the handle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/group.h"
#include "platform/scope.h"
#include "tvn/timer.h"

namespace {

TEST(Scope, EndsTimersTweensAndListenersStillAliveWhenItGoes) {
    engine::Engine eng(engine::EngineConfig{1});
    TVNTimer game(eng.timers());
    engine::ListenerList<void()> list;
    auto target = engine::Group::create();
    eng.stage().insert(target);
    std::vector<std::string> called;
    {
        // The scope is declared after the engine, the game timers and the list, and dies at the
        // inner closing brace. It therefore ends its four entries while their owners still exist
        // to be called.
        engine::Scope scope;
        scope.keep(eng.timers(),
                   eng.timers().start(100, 1, [&](const engine::TimerEvent&) { called.push_back("timer"); }));
        scope.keep(game, game.startTimer(100, [&] { called.push_back("game timer"); }));
        engine::TweenParams p;
        p.time = 100;
        p.x = 50;
        p.onComplete = [&] { called.push_back("tween"); };
        scope.keep(eng.tweens(), eng.tweens().to(target, p));
        scope.keep(list, list.add([&] { called.push_back("listener"); }));
        EXPECT_EQ(scope.aliveCount(), 4u);
    }
    // 500 ms is five times the 100 ms delay and tween time, so anything that outlived the scope
    // would have called back by now.
    eng.advance(500);
    list.dispatch();
    EXPECT_TRUE(called.empty());
    EXPECT_EQ(eng.timers().size(), 0u);
    EXPECT_EQ(game.registeredCount(), 0u);  // the game's pause no longer holds it either
    EXPECT_DOUBLE_EQ(target->x, 0);
}

TEST(Scope, KeepsOnlyWhatIsAliveAndEndsTheLatestFirst) {
    engine::Engine eng(engine::EngineConfig{1});
    TVNTimer game(eng.timers());
    engine::Scope scope;
    int fired = 0;
    // Handles are kept at a steady rate while earlier timers run out. At the end the scope reads
    // as empty with no cancelAll or release, so finished entries do not count as kept.
    for (int i = 0; i < 1000; ++i) {
        scope.keep(game, game.startTimer(10, [&] { ++fired; }));
        eng.step();
    }
    eng.advance(100);
    EXPECT_EQ(fired, 1000);
    EXPECT_TRUE(scope.empty());

    // A pause of the game's timers holds a kept one; cancelAll still ends it.
    const auto kept = scope.keep(game, game.startTimer(10, [&] { ++fired; }));
    game.pauseAll();
    EXPECT_TRUE(game.isPaused(kept));
    std::vector<int> order;
    // This form takes two callables: the first tells whether the thing is still alive, the second
    // ends it. i is captured by value so each entry records its own number.
    for (int i = 1; i <= 3; ++i) scope.keep([] { return true; }, [&order, i] { order.push_back(i); });
    scope.keep([] { return false; }, [&order] { order.push_back(0); });  // already over: not ended again
    scope.cancelAll();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(game.isAlive(kept));
    EXPECT_TRUE(scope.empty());

    // Released handles run on.
    scope.keep(game, game.startTimer(10, [&] { ++fired; }));
    // Release forgets the handle without ending the timer. The count goes from 1000 to 1001: the
    // timer cancelled under the pause never ran, and the new one runs although pauseAll was never
    // undone, since a pause holds only timers that existed then.
    scope.release();
    eng.advance(100);
    EXPECT_EQ(fired, 1001);
}

}  // namespace
