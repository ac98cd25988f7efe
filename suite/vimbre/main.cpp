// vimbre [input [output]]: thermal functions from vimbre.dat into vimbre.out.
#include <iostream>

#include "vimbre/runvimbre.hpp"

int main(int argc, char** argv) {
  std::string input = argc > 1 ? argv[1] : "vimbre.dat";
  std::string output = argc > 2 ? argv[2] : "vimbre.out";
  return vimbre::runvimbre(input, output, std::cerr);
}
