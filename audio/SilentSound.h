#pragma once
#include "audio/SoundEvents.h"

namespace pelk::audio {

// The sound of a machine without an audio device: takes every event, plays nothing.
class SilentSound : public SoundEvents {
public:
    void raceStarted() override {}
    void ringCollected(int, int) override {}
    void contact(float) override {}
    void rolling(float, bool) override {}
    void fell() override {}
    void screenShown(Screen) override {}
    void toggleMute() override { muted_ = !muted_; }
    bool muted() const override { return muted_; }
    void update(float) override {}
    bool hasOutput() const override { return false; }

private:
    bool muted_ = false;
};

}  // namespace pelk::audio
