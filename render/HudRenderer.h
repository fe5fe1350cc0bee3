#pragma once
// The text over the game: the race display, the notices over a paused race or a fall,
// the result lines over the win and lose pictures, the course choice and bound keys over
// the start picture, and the options screen's lines.
#include "render/RaceResultLines.h"

#include <memory>
#include <string>
#include <vector>

namespace pelk {

class Controls;
class GaussBlur;
class MyCollision;
class TextRenderer;
struct FrameView;
namespace ghost {
class Ghost;
}  // namespace ghost

class HudRenderer {
public:
    // blur and ghost are their owner's slots: each is made again (a new size or bloom, a
    // new course) and the HUD draws with the one there now.
    HudRenderer(TextRenderer& text, MyCollision& screens, Controls& controls, const std::unique_ptr<GaussBlur>& blur,
                const std::unique_ptr<ghost::Ghost>& ghost);

    // The race lines, the split to the best run and, with F-stats, the frame rate and
    // culledCount, the pieces and rings the last race frame left out.
    void drawRaceDisplay(const FrameView& frame, int culledCount) const;
    // Over everything the scene drew, outside the editor: the pause overlay (or the
    // options over it) and the fall notice. Nothing when neither is shown.
    void drawNotices(const FrameView& frame) const;
    // Over the start picture, right of the title: the chosen course, its number in the set,
    // the player's record of it and the keys that choose and list. L's course list or H's keys
    // take the whole screen while shown.
    void drawCourseChoice() const;
    // O on the start screen: the options over the start picture. False when not open.
    bool drawOptions(const FrameView& frame) const;
    // Over the win or lose picture: the race just run against the best it met, and the ghost,
    // on a dark band so that light parts of the picture never swallow the text.
    void drawRaceResult() const;
    // Overlay text stands on a dark see-through panel, so the scene behind never swallows it.
    // The panel darkens the picture only: it adds no glow. across: as wide as the window, so
    // that the panel stays put while the lines on it change.
    void drawOnPanel(const std::vector<ResultLine>& lines, bool across = false) const;

private:
    void drawPlaced(const std::vector<ResultLine>& lines) const;
    // Lines from the top down, a quarter of their size apart, wrapped to fit.
    void drawLines(const std::vector<std::string>& lines, int x, int top, int size) const;
    void drawBoundKeys() const;

    TextRenderer& text;
    MyCollision& screens;
    Controls& controls;
    const std::unique_ptr<GaussBlur>& blur;
    const std::unique_ptr<ghost::Ghost>& ghost;
};

}  // namespace pelk
