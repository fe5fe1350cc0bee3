#pragma once
// A benchmark's window into the race frame: the frame render names each pass
// as it finishes (the frame update too, each phase and each event it handled). Nobody listens in the game, so a pass costs one null test.
namespace pelk {

using PassListener = void (*)(const char* pass);
inline PassListener passListener = nullptr;

inline void passDone(const char* pass) {
    if (passListener) passListener(pass);
}

}  // namespace pelk
