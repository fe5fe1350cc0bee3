#pragma once
#include "audio/MusicStream.h"
#include "audio/SoundEvents.h"

#include <string>

namespace pelk::audio {

// The music: one track on the start, win and lose screens, another while
// racing. On a change of screen the old track fades out and the new one fades
// in, each going on later where it stopped.
class MusicPlayer {
public:
    // folder ends in '/' and holds menu.ogg and race.ogg; the context must be current.
    // log (not owned): where a track that is silent or stops is said.
    MusicPlayer(const std::string& folder, platform::Log& log);

    // The screen of this frame; only a change of track does anything.
    void screenShown(Screen screen);
    // Once per frame: moves the fades on and keeps the streams fed.
    void update(float dt);

    // The music's own level under the listener's (which the mute key sets), 0 to 1.
    void setVolume(float volume);
    float volume() const { return volume_; }

    static const char* const kFileNames[2];

private:
    enum Track { Menu, Race, TrackCount, NoTrack = TrackCount };

    MusicStream streams_[TrackCount];
    float levels_[TrackCount] = {};  // each track's place in its fade, 0 to 1
    Track wanted_ = NoTrack;
    float volume_;
};

}  // namespace pelk::audio
