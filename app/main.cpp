/*
 * Hands in no benchmarks, so `bench` gets the usage text.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return app::run_command_line(argc, argv); }
