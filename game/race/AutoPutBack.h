#pragma once
// The player's option: a second after the fall notice shows, the marble goes back as if
// Backspace were pressed. The second counts only while the race runs (not paused).
namespace pelk {

class AutoPutBack {
public:
    static constexpr double delay = 1.0;  // seconds of the fall notice before the put-back

    // Once per update: whether the marble is to be put back now. shown: the fall notice
    // is up; running: the race is not paused; dt: seconds since the last update.
    bool due(bool shown, bool running, double dt);

    bool on = false;

private:
    double shownFor = 0.0;
};

}  // namespace pelk
