#pragma once
// A Gaussian one-dimensional scan of a dihedral (ModRedundant `D a b c d S n
// step`, relaxed or rigid): the points it completed, each with its energy and
// the dihedral measured from its own geometry, for the torsional-potential fit.
#include <array>
#include <string>
#include <vector>

namespace x2q {

struct ScanPoint {
  int index = 0;            // scan point number as Gaussian counts them (1 = the start)
  double angle = 0.0;       // degrees, measured from the point's geometry, unwrapped along the scan
  double energy = 0.0;      // hartree: the method's energy (see GaussianScan::energy_kind)
  double scf_energy = 0.0;  // hartree: the point's last SCF energy
  long line = 0;            // line of the point's last energy
};

// A point the output does not complete: its optimisation stopped, or the output
// ends before it.
struct DroppedPoint {
  int index = 0;
  long line = 0;       // where the output says so (0: the output ends first)
  std::string reason;  // as the output words it, e.g. "Number of steps exceeded"
};

struct GaussianScan {
  std::string file;
  std::array<int, 4> atoms{};  // the scanned dihedral's atoms, 1-based as in the log
  int steps = 0;               // n of `S n step`: the scan has n + 1 points
  double step = 0.0;           // degrees
  bool relaxed = true;         // each point optimised (false: a rigid scan)
  // "SCF", or the method whose total the output prints after each SCF (a
  // double hybrid such as "B2PLYPD3", or "MP2"): that total is what the
  // optimisation minimised, so it is `energy`; the SCF energy alone is not.
  std::string energy_kind;
  std::vector<ScanPoint> points;      // completed points in scan order
  std::vector<DroppedPoint> dropped;  // in scan order
};

// Reads the scan; InputError when the file is not a one-dimensional dihedral
// scan or completes no point, IoFailure when it cannot be read.
GaussianScan read_gaussian_scan(const std::string& file);

// The dihedral a-b-c-d in degrees, (-180, 180], with the sign Gaussian gives it.
double dihedral_degrees(const std::array<double, 3>& a, const std::array<double, 3>& b, const std::array<double, 3>& c,
                        const std::array<double, 3>& d);

}  // namespace x2q
