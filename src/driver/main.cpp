#include "driver/runend.hpp"

int main(int argc, char** argv) { return x2q::runend(argc, argv); }
