/*
 * Keeps undo and redo as two stacks of whole courses around the present one. observe pushes onto
 * earlier and empties later, while undo and redo move the present course onto one stack and take
 * the next from the other.
 */
#include "game/editor/EditHistory.h"

#include <utility>

namespace pelk {

void EditHistory::observe(const Course& now, bool holding) {
    if (!current) {
        // The first course seen is the baseline, not a step.
        current = now;
        return;
    }
    if (sameLayout(now, *current)) {
        if (!holding) inHold = false;
        return;
    }
    if (!(holding && inHold)) {
        earlier.push_back(std::move(*current));
        if (earlier.size() > depth) earlier.pop_front();
    }
    later.clear();
    inHold = holding;
    current = now;
}

void EditHistory::observeOutside(const Course& now) {
    if (current && sameLayout(now, *current)) return;
    observe(now, false);
}

std::optional<Course> EditHistory::undo() {
    if (earlier.empty() || !current) return std::nullopt;
    later.push_back(std::move(*current));
    current = std::move(earlier.back());
    earlier.pop_back();
    // Ends the hold, so a key still down starts a new step with its next change.
    inHold = false;
    return current;
}

std::optional<Course> EditHistory::redo() {
    if (later.empty() || !current) return std::nullopt;
    earlier.push_back(std::move(*current));
    current = std::move(later.back());
    later.pop_back();
    inHold = false;
    return current;
}

}  // namespace pelk
