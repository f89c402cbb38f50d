/*
 * Plays named frame sequences on an image by working out the frame from elapsed time instead of
 * counting updates. play only arms the animation; the first update after it fixes the start time,
 * and later ones derive pass and frame from that. Frame changes go through showSequenceFrame,
 * which keeps the frame in range, and update then tells the listeners. setSequence and setFrame
 * stop playback without an event.
 */
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences) {
    return std::shared_ptr<Sprite>(new Sprite(std::move(sheet), std::move(sequences)));
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences)
    : Image(std::move(sheet), 1), sequences_(std::move(sequences)) {
    if (sequences_.empty()) {
        SpriteSequence all;
        // The parameter has been moved from by now, so the sheet is read back through the base
        // class.
        all.count = this->sheet() ? static_cast<int>(this->sheet()->frameCount()) : 1;
        sequences_.push_back(all);
    }
    showSequenceFrame(1);
}

const std::string& Sprite::sequence() const { return sequences_[current_].name; }

// Never below 1, which update relies on when it divides by it.
int Sprite::numFrames() const {
    const auto& s = sequences_[current_];
    return s.frames.empty() ? std::max(1, s.count) : static_cast<int>(s.frames.size());
}

int Sprite::sheetFrameOf(int f) const {
    const auto& s = sequences_[current_];
    if (!s.frames.empty()) return s.frames[static_cast<std::size_t>(f - 1)];
    // Both counts start at 1: with start 5, frame 3 of the sequence is sheet frame 7.
    return s.start + f - 1;
}

void Sprite::showSequenceFrame(int f) {
    frameInSequence_ = std::clamp(f, 1, numFrames());
    showFrame(sheetFrameOf(frameInSequence_));
}

void Sprite::send(SpritePhase phase) {
    SpriteEvent e{phase, sequence(), frameInSequence_, this};
    auto self = shared_from_this();  // a listener may remove the sprite
    listeners_.dispatch(e);
}

void Sprite::play() {
    if (playing_ || isRemoved()) return;
    playing_ = true;
    needsStart_ = true;
    startFrame_ = frameInSequence_;
    lastPass_ = 0;
}

void Sprite::pause() {
    playing_ = false;
    needsStart_ = false;
}

bool Sprite::setSequence(const std::string& name) {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name == name) {
            current_ = i;
            playing_ = false;
            needsStart_ = false;
            showSequenceFrame(1);
            return true;
        }
    }
    return false;
}

void Sprite::setFrame(int f) {
    playing_ = false;
    needsStart_ = false;
    showSequenceFrame(f);
}

ListenerId Sprite::addSpriteListener(std::function<void(const SpriteEvent&)> fn) {
    return listeners_.add(std::move(fn));
}

bool Sprite::removeSpriteListener(ListenerId id) { return listeners_.remove(id); }

void Sprite::update(Ms now) {
    if (!playing_ || isRemoved()) return;
    const auto& s = sequences_[current_];
    const int n = numFrames();
    const Ms perFrame = s.time > 0 ? s.time / n : 0;
    if (needsStart_) {
        // The first frame shows for a whole frame time from the first update.
        needsStart_ = false;
        // Backdated so a resume continues mid-pass: at 250 ms a frame, resuming on frame 3 puts
        // the start 500 ms ago, and 250 ms later steps is 3, giving frame 4.
        startTime_ = now - (startFrame_ - 1) * perFrame;
        lastPass_ = 0;
        send(SpritePhase::began);
        return;
    }
    // The small addition keeps rounding error from flooring an exact frame boundary to the step
    // before.
    const long steps =
        perFrame > 0 ? static_cast<long>(std::floor((now - startTime_) / perFrame + 1e-9)) : static_cast<long>(n);
    const int pass = static_cast<int>(steps / n);
    if (s.loopCount > 0 && pass >= s.loopCount) {
        playing_ = false;
        showSequenceFrame(n);
        send(SpritePhase::ended);
        return;
    }
    const int f = static_cast<int>(steps % n) + 1;
    const bool looped = pass > lastPass_;
    lastPass_ = pass;
    // A one-frame sequence never changes frame, so only the pass count reveals its loops.
    if (f != frameInSequence_ || looped) {
        showSequenceFrame(f);
        send(looped ? SpritePhase::loop : SpritePhase::next);
    }
}

}  // namespace engine
