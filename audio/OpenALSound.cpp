/*
 * Turns game events into OpenAL playback. Short sounds start at once through play(), while
 * rolling() only sets a target that update() moves the loop towards. The gaps between starts and
 * between impacts are measured on clock_, which advances only in update(), so that must run each
 * frame. Music goes to a separate player, made only when a music folder is given. The device is
 * owned here and is released after the sources and buffers made on it.
 */
#include "audio/OpenALSound.h"

#include "audio/AudioDevice.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundFile.h"
#include "audio/SoundTuning.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace pelk::audio {

const char* const OpenALSound::kFileNames[7] = {"roll.wav",  "chime.wav", "impact.wav", "fall.wav",
                                               "start.wav", "win.wav",   "lose.wav"};

namespace {

unsigned makeSource(bool looping) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Every sound plays at the listener, unattenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    return source;
}

// How fast the rolling sound follows its target: quick enough to stop on a
// jump, slow enough that a frame's change in speed makes no click.
const float kRollSmoothing = 0.03f;  // seconds

}  // namespace

OpenALSound::OpenALSound(std::unique_ptr<AudioDevice> device, const std::string& folder, platform::Log& log,
                         const std::string& musicFolder)
    : device_(std::move(device)) {
    static_assert(std::size(kFileNames) == SoundCount);
    for (int i = 0; i < SoundCount; ++i) {
        const SoundFile file(folder + kFileNames[i]);
        if (!file.ok()) {
            log.say(std::string("Sound ") + kFileNames[i] + " is silent: " + file.error());
            continue;
        }
        alGenBuffers(1, &buffers_[i]);
        alBufferData(buffers_[i], AL_FORMAT_MONO16, file.samples().data(),
                     static_cast<ALsizei>(file.samples().size() * sizeof(std::int16_t)), file.sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            log.say(std::string("Sound ") + kFileNames[i] + " is silent: OpenAL refused its samples");
            alDeleteBuffers(1, &buffers_[i]);
            // Zero marks a sound without samples; play() and update() test for it, so one bad file
            // silences only itself.
            buffers_[i] = 0;
        }
    }
    rollSource_ = makeSource(true);
    if (buffers_[Roll]) alSourcei(rollSource_, AL_BUFFER, static_cast<ALint>(buffers_[Roll]));
    alSourcef(rollSource_, AL_GAIN, 0.0f);
    impactSource_ = makeSource(false);
    fallSource_ = makeSource(false);
    cueSource_ = makeSource(false);
    jingleSource_ = makeSource(false);
    for (unsigned& source : chimeSources_) source = makeSource(false);
    if (!musicFolder.empty()) music_ = std::make_unique<MusicPlayer>(musicFolder, log);
}

OpenALSound::~OpenALSound() {
    const ALuint sources[] = {rollSource_, impactSource_, fallSource_, cueSource_, jingleSource_,
                              chimeSources_[0], chimeSources_[1], chimeSources_[2]};
    for (ALuint source : sources) alSourceStop(source);
    // Sources go first, because OpenAL will not delete a buffer that a source still uses.
    alDeleteSources(static_cast<ALsizei>(std::size(sources)), sources);
    for (unsigned& buffer : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    // The sources and buffers go before the device and its context.
    music_.reset();
    device_.reset();
}

void OpenALSound::play(unsigned source, SoundId sound, float gain, float pitch) {
    if (!buffers_[sound]) return;
    // A source must not be playing when its buffer is changed, so a new sound cuts off the
    // previous one on that source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[sound]));
    alSourcef(source, AL_GAIN, gain * effects_);
    alSourcef(source, AL_PITCH, pitch);
    alSourcePlay(source);
}

void OpenALSound::raceStarted() {
    const bool fresh = clock_ - lastStart_ >= tuning::kStartGap;
    // Stored even for an ignored start, so calls that keep coming closer together than the gap
    // give a single cue.
    lastStart_ = clock_;
    if (!fresh) return;
    // The marble is somewhere new: nothing of the last race carries over.
    alSourceStop(jingleSource_);
    alSourceStop(fallSource_);
    rollTarget_ = rollGain_ = 0.0f;
    alSourcef(rollSource_, AL_GAIN, 0.0f);
    play(cueSource_, StartCue, 1.0f, 1.0f);
}

void OpenALSound::ringCollected(int index, int total) {
    play(chimeSources_[nextChime_], Chime, 0.9f, tuning::chimePitch(index, total));
    nextChime_ = (nextChime_ + 1) % kChimeVoices;
}

void OpenALSound::contact(float impulse) {
    // The negated comparison also drops a NaN impulse. Ignored hits leave lastImpact_ alone, so
    // they do not prolong the gap.
    if (!(impulse >= tuning::kImpactThreshold) || clock_ - lastImpact_ < tuning::kImpactGap) return;
    lastImpact_ = clock_;
    // The gain also sets the pitch below: 1.15 - 0.3 x gain is 1.0 at gain 0.5 and 0.85 at gain 1.
    const float gain = tuning::impactGain(impulse);
    // Harder hits sound a little deeper.
    play(impactSource_, Impact, gain, 1.15f - 0.3f * gain);
}

void OpenALSound::rolling(float speed, bool touching) {
    rollTarget_ = tuning::rollingGain(speed, touching);
    // When the target drops to zero the last pitch is kept, so the sound fades out without sliding
    // in pitch.
    if (rollTarget_ > 0.0f) rollPitch_ = tuning::rollingPitch(speed);
}

void OpenALSound::fell() { play(fallSource_, Fall, 0.9f, 1.0f); }

void OpenALSound::screenShown(Screen screen) {
    if (music_) music_->screenShown(screen);
    // The same screen reported again ends here, so a jingle plays once per change of screen.
    if (screen == screen_) return;
    screen_ = screen;
    if (screen == Screen::Won) play(jingleSource_, Win, 1.0f, 1.0f);
    if (screen == Screen::Lost) play(jingleSource_, Lose, 1.0f, 1.0f);
}

void OpenALSound::toggleMute() {
    muted_ = !muted_;
    // The listener's gain scales every source, music included; sounds run on unheard while muted.
    alListenerf(AL_GAIN, muted_ ? 0.0f : 1.0f);
}

void OpenALSound::setVolumes(float effects, float music) {
    // Short sounds take this level when they start; the rolling loop picks it up at the next
    // update.
    effects_ = std::clamp(effects, 0.0f, 1.0f);
    if (music_) music_->setVolume(tuning::kMusicVolume * std::clamp(music, 0.0f, 1.0f));
}

void OpenALSound::update(float dt) {
    if (dt > 0.0f) clock_ += dt;
    if (music_) music_->update(dt);
    // A 0.015 s frame covers half the remaining distance: towards a target of 1 the gain goes 0,
    // 0.5, 0.75. The cap at 1 keeps a frame longer than 0.03 s from overshooting.
    const float step = dt > 0.0f ? std::min(1.0f, dt / kRollSmoothing) : 0.0f;
    rollGain_ += (rollTarget_ - rollGain_) * step;
    // Small steps alone would only approach zero; snapping to it lets the loop be paused below.
    if (rollTarget_ == 0.0f && rollGain_ < 0.001f) rollGain_ = 0.0f;
    if (!buffers_[Roll]) return;
    alSourcef(rollSource_, AL_GAIN, rollGain_ * effects_);
    alSourcef(rollSource_, AL_PITCH, rollPitch_);
    // A silent loop is paused rather than mixed at zero gain, and goes on where it stopped.
    if (rollGain_ > 0.0f && !rollPlaying_) {
        alSourcePlay(rollSource_);
        rollPlaying_ = true;
    } else if (rollGain_ == 0.0f && rollPlaying_) {
        alSourcePause(rollSource_);
        rollPlaying_ = false;
    }
}

void OpenALSound::paused(bool on) {
    if (on) {
        pausedCount_ = 0;
        // The rolling sound follows the marble: it fades out and back in by itself.
        const unsigned sources[] = {impactSource_, fallSource_, cueSource_, jingleSource_,
                                    chimeSources_[0], chimeSources_[1], chimeSources_[2]};
        for (unsigned source : sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            // Only sounds cut short are remembered, so resuming does not replay finished ones.
            if (state != AL_PLAYING) continue;
            alSourcePause(source);
            pausedSources_[pausedCount_++] = source;
        }
        return;
    }
    for (int i = 0; i < pausedCount_; ++i) alSourcePlay(pausedSources_[i]);
    pausedCount_ = 0;
}

}  // namespace pelk::audio
