#pragma once
#include "audio/SoundEvents.h"
#include "platform/Log.h"

#include <memory>
#include <string>

namespace pelk::audio {

class AudioDevice;
class MusicPlayer;

// The game's sound through OpenAL: every file decoded and uploaded in the
// constructor, one source per kind of sound, so an event is only a few state
// changes. A file that cannot be used leaves its sound silent, with one line.
// With a music folder the music streams beside them, following the screen.
class OpenALSound : public SoundEvents {
public:
    // folder and musicFolder end in '/'; no musicFolder, no music. The device's context must be current.
    // log (not owned): where a sound or music that is silent is said.
    OpenALSound(std::unique_ptr<AudioDevice> device, const std::string& folder, platform::Log& log,
                const std::string& musicFolder = "");
    ~OpenALSound() override;
    OpenALSound(const OpenALSound&) = delete;
    OpenALSound& operator=(const OpenALSound&) = delete;

    void raceStarted() override;
    void ringCollected(int index, int total) override;
    void contact(float impulse) override;
    void rolling(float speed, bool touching) override;
    void fell() override;
    void screenShown(Screen screen) override;
    void toggleMute() override;
    void paused(bool on) override;
    void setVolumes(float effects, float music) override;
    bool muted() const override { return muted_; }
    void update(float dt) override;
    bool hasOutput() const override { return true; }

    AudioDevice& device() { return *device_; }
    // Null without a music folder.
    MusicPlayer* music() { return music_.get(); }

    // The files, in the order of the sounds below.
    static const char* const kFileNames[7];

private:
    enum SoundId { Roll, Chime, Impact, Fall, StartCue, Win, Lose, SoundCount };
    static const int kChimeVoices = 3;  // pickups in quick succession ring out together

    void play(unsigned source, SoundId sound, float gain, float pitch);

    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<MusicPlayer> music_;
    unsigned buffers_[SoundCount] = {};  // 0: the file was unusable, the sound is silent
    unsigned rollSource_ = 0, impactSource_ = 0, fallSource_ = 0, cueSource_ = 0, jingleSource_ = 0;
    unsigned chimeSources_[kChimeVoices] = {};
    int nextChime_ = 0;

    bool muted_ = false;
    float effects_ = 1.0f;  // the player's effects volume
    Screen screen_ = Screen::Start;
    double clock_ = 0.0;  // seconds of update() time
    double lastStart_ = -1e9, lastImpact_ = -1e9;
    float rollTarget_ = 0.0f, rollGain_ = 0.0f, rollPitch_ = 1.0f;
    bool rollPlaying_ = false;
    unsigned pausedSources_[8] = {};  // what was sounding when the race paused
    int pausedCount_ = 0;
};

}  // namespace pelk::audio
