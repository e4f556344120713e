// Default pictures of the activity kinds. They make every activity readable and usable as it stands: cards
// show their word, marks are a clear tick or cross, hints pulse.
#pragma once
#include <string>

#include "engine/picture.h"

namespace runtime::activity_pictures {

// A rounded button face with a caption; `style` is plain, option, replay,
// start, pause, play, sound or eraser. `state` is up, over or down. Without
// a caption, replay, start, sound and eraser faces carry a glyph (a turning
// arrow, a right arrow, a speaker, an eraser); pause and play always show
// their icon and put a caption on a tag below the face.
engine::Picture button(const std::string& caption, double w, double h, const std::string& style,
                   const std::string& state);
// A card that shows a word or number.
engine::Picture card(const std::string& word, double w, double h);
// An answer clip's picture: nothing on its waiting frame 1, the mark from
// frame 2 on, growing over the first frames. `mark` is tick, cross, happy,
// sad, word or none.
engine::Picture answer(const std::string& mark, const std::string& word, int stop_frame);
// A blink hint: a ring that pulses over `frames` frames.
engine::Picture blink(int frames);
// A drag item and a drop target, distinct in colour and outline.
engine::Picture drag_item(const std::string& word, double w, double h);
engine::Picture drop_target(const std::string& word, double w, double h);
// An instruction's box with its caption and a speaker mark. Over frames 1
// to `entrance` the box opens out step by step; from the frame after, it
// stands in full (0: in full from frame 1).
engine::Picture instruction(const std::string& caption, int entrance);
// A scene's frame with its caption and a dot that runs along the bottom
// while the scene plays (frames 1 to `last`).
engine::Picture scene(const std::string& caption, int last);
// The letters to trace, large and pale, on a ruled pad whose box is
// [x, y, w, h] in the pad's own coordinates.
engine::Picture tracing_pad(const std::string& letters, double x, double y, double w, double h);

}  // namespace runtime::activity_pictures
