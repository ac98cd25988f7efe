// vimbre [input [output]]: thermal functions from vimbre.dat into vimbre.out.
#include "common/failure.hpp"
#include "common/run_main.hpp"
#include "vimbre/run_vimbre.hpp"

namespace {
const char* const usage =
    "usage: vimbre [input [output]]\n"
    "Cp, S, H(T)-H(0) and G(T)-H(0) of each species block of input (default\n"
    "vimbre.dat) at each temperature, written to output (default vimbre.out).\n"
    "Exit status: 0 done, 1 bad input, 2 a file that cannot be read or written.\n";
}  // namespace

// run_main gets the command's name, the usage text and the work as a lambda that receives the
// arguments as strings.
int main(int argc, char** argv) {
  return suite::run_main("vimbre", usage, argc, argv, [](const std::vector<std::string>& args) {
    if (args.size() > 2) throw suite::InputError("", 0, "more than two file names given (try --help)");
    // The defaults apply one by one: a single name replaces the input, and the output is still
    // vimbre.out.
    vimbre::run_vimbre(args.size() > 0 ? args[0] : "vimbre.dat", args.size() > 1 ? args[1] : "vimbre.out");
  });
}
