#pragma once
// A sprite animation: an image whose frame runs through named sequences of a
// sheet. A sequence is a run of consecutive frames or an explicit frame list,
// played over `time` ms per pass, `loopCount` passes (0 = endless). A finite
// sequence stops on its last frame and sends the "ended" phase.
// The engine advances every sprite in the display tree once a frame.

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/image.h"
#include "platform/listener-list.h"

namespace engine {

struct SpriteSequence {
    std::string name{};
    int start = 1;              // first frame of a run (from 1)
    int count = 1;              // frames in the run
    std::vector<int> frames{};  // explicit frame list; overrides start/count when not empty
    Ms time = 1000;             // one pass over the frames
    int loopCount = 0;          // passes; 0 = endless
};

enum class SpritePhase { began, next, loop, ended };

struct SpriteEvent {
    SpritePhase phase = SpritePhase::began;
    std::string sequence;
    int frame = 1;  // frame within the sequence, from 1
    class Sprite* target = nullptr;
};

class Sprite final : public Image {
public:
    static std::shared_ptr<Sprite> create(std::shared_ptr<const ImageSheet> sheet,
                                          std::vector<SpriteSequence> sequences);

    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // Switches to a named sequence (stopped, on its first frame). An unknown
    // name changes nothing and answers false.
    bool setSequence(const std::string& name);
    const std::string& sequence() const;
    // Shows a frame of the current sequence (from 1), stopped.
    void setFrame(int frame);
    // Current frame within the sequence, from 1.
    int frame() const { return frameInSequence_; }
    int numFrames() const;

    ListenerId addSpriteListener(std::function<void(const SpriteEvent&)> fn);
    bool removeSpriteListener(ListenerId id);

    // Moves the animation on to `now` (the engine calls this each frame).
    void update(Ms now);

private:
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences);
    int sheetFrameOf(int frameInSequence) const;
    void showSequenceFrame(int frameInSequence);
    void send(SpritePhase phase);

    std::vector<SpriteSequence> sequences_;
    std::size_t current_ = 0;
    int frameInSequence_ = 1;
    bool playing_ = false;
    bool needsStart_ = false;  // the first update after play() fixes the start time
    Ms startTime_ = 0;         // time of frame 1 of pass 1 of the current play
    int startFrame_ = 1;       // frame play() resumed from
    int lastPass_ = 0;
    ListenerList<void(const SpriteEvent&)> listeners_;
};

}  // namespace engine
