#include "cli/exit_status.hpp"

int main(int argc, char** argv) { return x2q::exit_status_of_run(argc, argv); }
