// `course check --layout`: plays every module of a folder headless, as the
// scenario runner does (every sound virtual, so missing files do not
// matter), and looks at each page a learner sees: the start screen, every
// slide entry the root timeline labels, and each slide as its activities
// are answered (every control of the slide clicked in turn, a drag item
// dropped on its target instead, then the controls those answers bring;
// each answer as it shows, and the settled page at the end). On each page
// that draws otherwise than the one looked at before it, it reports, one
// line each, what stage_layout.h finds unreadable:
//   FILE:LINE: MODULE, slide N: WHAT
// A fault seen on several pages is reported once, naming them all.
#pragma once
#include <filesystem>
#include <ostream>

namespace check {

// The module files of `folder` (a program folder's Content); prints one line
// per fault and returns their number.
int check_layout_folder(const std::filesystem::path& folder, std::ostream& out);

}  // namespace check
