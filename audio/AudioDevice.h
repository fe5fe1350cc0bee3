#pragma once
#include <AL/alc.h>

#include <memory>

namespace pelk::audio {

// An OpenAL output device with its one context, made current while it lives.
class AudioDevice {
public:
    // The system's default output. Null when there is none; OpenAL's and
    // ALSA's own complaints about a missing card are kept off the console.
    static std::unique_ptr<AudioDevice> openDefault();
    // A device that plays into memory at the given rate: render() pulls the
    // stereo mix. Null when OpenAL lacks loopback support.
    static std::unique_ptr<AudioDevice> openLoopback(int sampleRate);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isLoopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }
    // Mixes the next frames as interleaved left/right floats (loopback only).
    void render(float* stereo, int frames);

private:
    AudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    int sampleRate_ = 0;
};

}  // namespace pelk::audio
