// The shell's own screens, as a module of the engine: a home screen with the
// course's units, a page per unit with its modules, one frame per module that
// places the module's loader clip under a slim shell bar (menu, previous,
// next, quit), and a quit screen that asks first. Leaving a module's frame
// removes its loader clip; its sounds play on.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/definition.h"

namespace shell {

// The modules the shell offers, in course order: the list, with the
// unlisted module between rows 49 and 50.
std::vector<std::string> offered_modules();

// A readable caption for a module name ("Lessons 1-3, section a").
std::string module_caption(const std::string& module);

// `installed` tells whether a module's file is there; a unit page shows the
// modules without one greyed, as not installed, and offers no way into them.
std::shared_ptr<const engine::Module> make_shell_module(const std::function<bool(const std::string&)>& installed);

// Labels of the shell's timeline.
std::string module_label(const std::string& module);  // "m_<module>"
inline constexpr const char* kHomeLabel = "home";
inline constexpr const char* kQuitLabel = "quit";

}  // namespace shell
