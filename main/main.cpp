/*
 * Passes the arguments and benchmark runner on; the result is the exit status.
 */
#include "app/cli.h"
#include "bench/command.h"

int main(int argc, char** argv) { return app::run_command_line(argc, argv, bench::run_benchmarks); }
