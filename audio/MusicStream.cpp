/*
 * Feeds an OpenAL source from a decoder through a queue of small buffers. setGain() fills the
 * whole queue the first time the gain rises above zero, then starts or pauses the source; update()
 * takes back played buffers, refills them and queues them again at the end. A decoder failure ends
 * playback for good, since later calls check ok() first.
 */
#include "audio/MusicStream.h"

#include <AL/al.h>

namespace pelk::audio {

namespace {

std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MusicStream::MusicStream(const std::string& path, platform::Log& log)
    : decoder_(path), name_(fileName(path)), log_(&log) {
    if (!decoder_.ok()) {
        log_->say("Music " + name_ + " is silent: " + decoder_.error());
        return;
    }
    alGenSources(1, &source_);
    // Played at the listener, unattenuated, like every sound of the game.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    alSourcef(source_, AL_GAIN, 0.0f);
    alGenBuffers(kBuffers, buffers_);
    // Holds one buffer's worth of interleaved samples: 1024 stereo frames are 2048 values, or 4096
    // bytes per upload.
    chunk_.resize(static_cast<size_t>(kBufferFrames) * decoder_.channels());
    if (alGetError() != AL_NO_ERROR) stop("OpenAL refused a source or buffers");
}

MusicStream::~MusicStream() {
    if (!source_) return;
    alSourceStop(source_);
    // Detaching the queue releases its buffers, which OpenAL refuses to delete while a source
    // still holds them.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_);
}

void MusicStream::stop(const std::string& why) {
    log_->say("Music " + name_ + " stopped: " + why);
    alSourceStop(source_);
    playing_ = false;
}

bool MusicStream::fill(unsigned buffer) {
    if (!decoder_.read(chunk_.data(), kBufferFrames)) {
        stop(decoder_.error());
        return false;
    }
    alBufferData(buffer, decoder_.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, chunk_.data(),
                 static_cast<ALsizei>(chunk_.size() * sizeof(std::int16_t)), decoder_.sampleRate());
    return alGetError() == AL_NO_ERROR;
}

void MusicStream::setGain(float gain) {
    if (!ok()) return;
    alSourcef(source_, AL_GAIN, gain);
    if (gain > 0.0f && !playing_) {
        // Filling waits until the track is first heard, so a track that is never played costs no
        // decoding here.
        if (!queued_) {
            // The first time: the whole queue, before anything plays.
            for (unsigned buffer : buffers_) {
                if (!fill(buffer)) return;
                alSourceQueueBuffers(source_, 1, &buffer);
            }
            queued_ = true;
        }
        alSourcePlay(source_);
        playing_ = true;
    } else if (gain <= 0.0f && playing_) {
        // Pausing, unlike stopping, keeps the position and the queue, so the next play resumes
        // mid-track.
        alSourcePause(source_);
        playing_ = false;
    }
}

void MusicStream::update() {
    if (!playing_ || !ok()) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        // The source gives back its oldest played buffer first, so refilling in this order keeps
        // the music in sequence.
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (!fill(buffer)) return;
        alSourceQueueBuffers(source_, 1, &buffer);
    }
    // A frame longer than the queue let the source run dry: it stopped, and goes on.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) alSourcePlay(source_);
}

}  // namespace pelk::audio
