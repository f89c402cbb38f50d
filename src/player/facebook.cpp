#include "player/facebook.h"

// Without a client nobody ever reports a login, so neither callback is kept.
void Facebook::login(std::function<void()> /*onSuccess*/, std::function<void()> /*onFailure*/) {}

void Facebook::publish(const FeedPost& post) { published_.push_back(post); }
