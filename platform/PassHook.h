#pragma once
// A benchmark's window into the frame: the frame render names each pass as it finishes
// (the frame update too, each phase and each event it handled). Whoever wants to listen
// gives the game its listener; nobody listens in the game, so a pass costs one test.
#include <functional>
#include <utility>

namespace pelk {

using PassListener = std::function<void(const char* pass)>;

class PassHook {
public:
    void listen(PassListener heard) { listener = std::move(heard); }
    bool listening() const { return static_cast<bool>(listener); }
    void done(const char* pass) const {
        if (listener) listener(pass);
    }

private:
    PassListener listener;
};

}  // namespace pelk
