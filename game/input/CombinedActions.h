#pragma once
#include "game/input/Action.h"

namespace pelk {

// Two sources as one, the keyboard and mouse with a gamepad: an action is held while
// either holds it, and both turn the view. Both are polled every time, so the cursor
// keeps going back to the centre and the gamepad's clock runs on. Neither is owned.
class CombinedActions : public ActionSource {
public:
    CombinedActions(ActionSource* firstSource, ActionSource* secondSource) : first(firstSource), second(secondSource) {}
    void poll(ActionState& state) override;

private:
    ActionSource* first;
    ActionSource* second;
};

}  // namespace pelk
