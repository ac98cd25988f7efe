// Moments-of-inertia program of the suite: pelvoran.dat in, pelvoran.out out,
// both in the working directory.
#include <exception>
#include <iostream>

#include "pelvoran/principalmoments.hpp"
#include "pelvoran/readpelvorandat.hpp"
#include "pelvoran/writepelvoranout.hpp"

int main() {
  try {
    const auto mol = pelvoran::readpelvorandat("pelvoran.dat");
    const auto inertia = pelvoran::principalmoments(mol.atoms);
    pelvoran::writepelvoranout("pelvoran.out", mol, inertia);
    return 0;
  } catch (const pelvoran::InputError& e) {
    std::cerr << "pelvoran: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "pelvoran: " << e.what() << '\n';
    return 2;
  }
}
