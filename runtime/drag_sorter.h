// Drag activities: the drag sorter (each item has one fixed target), the drag
// matcher (the target is chosen at the press from the item's name; with
// count: the counting matcher) and the snapping matcher.
//
//   kind: drag_sorter | drag_matcher
//   setup: 129               set-up frame: homes, wiring, hand cursor (default 1)
//   wait: true               the set-up frame stops the clip (default true)
//   press: drag              or drag1
//   items:   [{name: item_a, target: hit_1, answers: [ans_1], at: [x, y], word: "cat",
//              size: [w, h], class: C, frames: [from, to]}, …]
//            release handler itemARelease…, home alphabet1X/alphabet1Y… follow
//            the item's letter; a matcher's target defaults to hit_<letter number>
//   targets: [{name: hit_1, at: [x, y], word: "…", size, class, frames}, …]
//   answers: [{name: ans_1, at: [x, y], mark: tick, word: "…", stop: 12, frames}, …]
//            or {name, class: C, at, frames}: an answer clip class of the module's own
//   replay_button: {button: reloadBtn, handler: fl_…, to: 1 | "a", at, caption}
//   count:   {total: 3, to: play}        (drag_matcher only) the counting form: the
//                            count reaching total jumps to the label `to`
//   guard:   true            (drag_matcher only) judge only the release of the item
//                            pressed last; false: any release is judged against
//                            the last chosen target, as the plain matcher does
//
//   kind: snapping_matcher   items d_1…, targets mov_1…, dropPlace, moveit/stopit,
//   setup: 2                 origX/origY taken at each press; a hit snaps the
//   items, targets,          item onto its target (replay_button defaults:
//   replay_button            reloadBtn, fl_ClickToGoToAndPlayFromFrame_53, to: 1)
#pragma once
#include "engine/kinds.h"

namespace runtime {
void register_drag_sorter(engine::KindRegistry& kinds);
}
