// The command line: course [MODULE] | list | check [DIR] | script FILE… |
// bench, each with --root DIR.
#pragma once

namespace app {

int run_command_line(int argc, char** argv);

}  // namespace app
