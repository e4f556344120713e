// The shell's module list: the 186 modules of the course in course order,
// each with the class name of the loader clip that places it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct ModuleRow {
    int position;              // 1 .. 186, the place in the course order
    std::string module;        // module name, lower case
    std::string loader_class;  // class of the row's loader clip
};

// The rows in course order: cover, logo, 183 lesson modules, vocabulary.
const std::vector<ModuleRow>& module_list();

// The row of a listed module, or nullptr when the name has no row.
const ModuleRow* find_module(std::string_view name);

// A lesson module of the course that has no row (no loader clip names its
// file). The shell may offer it between rows `after_position` and
// `after_position + 1`, placing it with a generic loader.
struct UnlistedModule {
    std::string module;
    int after_position;
    std::string loader_class;  // always empty: no loader clip of the list
};

const UnlistedModule& unlisted_module();

// Path of a module's file relative to the program's folder.
std::string module_file(std::string_view module);

}  // namespace shell
