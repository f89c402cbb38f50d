#pragma once
// Facebook: the front to the social network. This build has no client: posts
// are kept, in order, and nothing is sent; logins never answer, as on a
// build where the network is not supported.

#include <functional>
#include <string>
#include <vector>

struct FeedPost {
    std::string name;
    std::string message;
    std::string link;
    std::string picture;
    bool operator==(const FeedPost&) const = default;
};

class Facebook {
public:
    // The picture attached to every post (configuration).
    static constexpr const char* DEFAULT_IMAGE_URL = "https://prismora.example/images/post.png";

    bool deviceSupported = false;

    void login(std::function<void()> onSuccess, std::function<void()> onFailure);
    void publish(const FeedPost& post);

    const std::vector<FeedPost>& published() const { return published_; }

private:
    std::vector<FeedPost> published_;
};
