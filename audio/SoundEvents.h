#pragma once

namespace pelk::audio {

// What the frame shows, with the values of the referee's game state.
enum class Screen { Start = 0, Playing = 1, Won = 2, Lost = 3 };

// Everything the game tells the sound. All calls are cheap and never block:
// every sound is decoded when the implementation is made, and the music a
// little at a time in update().
class SoundEvents {
public:
    virtual ~SoundEvents() = default;

    // A race was started. Repeated calls in quick succession (N held) give one cue.
    virtual void raceStarted() = 0;
    // Ring index (0-based) of total was picked up; later rings chime higher.
    virtual void ringCollected(int index, int total) = 0;
    // The largest contact impulse on the marble this frame (MarbleContacts);
    // only a hit above kImpactThreshold sounds.
    virtual void contact(float impulse) = 0;
    // The marble's speed and whether it touches anything, once per frame.
    virtual void rolling(float speed, bool touching) = 0;
    // The marble dropped below the course (FallWatch says when).
    virtual void fell() = 0;
    // The screen of this frame; a jingle plays when it changes to Won or Lost, and
    // the music follows it (one track for racing, one for the other screens).
    virtual void screenShown(Screen screen) = 0;
    virtual void toggleMute() = 0;
    // The race was paused (true) or goes on (false): what sounds stops and goes on from there.
    virtual void paused(bool /*on*/) {}
    // The player's levels, 0 to 1: the effects over their own gains, the music over its
    // level under the effects. Mute stays above both.
    virtual void setVolumes(float /*effects*/, float /*music*/) {}
    virtual bool muted() const = 0;
    // The mute key's state in every frame: a press toggles once, however long it is held.
    void muteKey(bool down) {
        if (down && !muteKeyDown_) toggleMute();
        muteKeyDown_ = down;
    }
    // Once per frame after the events: smooths the rolling sound, runs the timers
    // and the music's fades, and tops up the music's queue.
    virtual void update(float dt) = 0;
    // False when nothing can be heard because there is no output device.
    virtual bool hasOutput() const = 0;

private:
    bool muteKeyDown_ = false;
};

}  // namespace pelk::audio
