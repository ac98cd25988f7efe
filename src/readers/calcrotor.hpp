#pragma once

namespace x2q {
// 0 means the rotor is absent.
struct RotorMoments {
  double krotor = 0;   // K-rotor moment
  double rotor2d = 0;  // 2D adiabatic rotor moment
};
RotorMoments calcrotor(double i1, double i2, double i3);
}  // namespace x2q
