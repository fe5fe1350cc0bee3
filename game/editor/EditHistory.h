#pragma once
#include "track/Course.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace pelk {

// The editor's undo and redo: the courses the edits left behind, kept as values. Only
// the pieces and rings count: a new best time or a reset one is no edit and is never
// taken back.
class EditHistory {
public:
    explicit EditHistory(std::size_t steps = 200) : depth(steps) {}

    // The course as it stands after an update. A change is one undo step, except that the
    // changes of updates in one unbroken hold (holding true throughout) make one step
    // together: a move key held for a second is one step, not sixty.
    void observe(const Course& now, bool holding);
    // The course as it stands before the editor's keys act: a change found here came from
    // elsewhere (a generated course) and is a step of its own; no change leaves a hold going.
    void observeOutside(const Course& now);
    // The course before the last step, and the present one kept for redo; nothing when
    // there is no step to take back. The caller puts the course in place.
    std::optional<Course> undo();
    // The course the last undo took back; nothing after a new edit or with nothing undone.
    std::optional<Course> redo();
    std::size_t undoSteps() const { return earlier.size(); }
    std::size_t redoSteps() const { return later.size(); }

private:
    static bool sameLayout(const Course& a, const Course& b) { return a.pieces == b.pieces && a.rings == b.rings; }

    std::size_t depth;
    std::deque<Course> earlier;
    std::deque<Course> later;
    std::optional<Course> current;
    bool inHold = false;  // the last step is a hold still going on
};

}  // namespace pelk
