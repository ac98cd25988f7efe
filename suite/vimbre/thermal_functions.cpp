#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "common/physics.hpp"
#include "vimbre/vimbre.hpp"

namespace vimbre {

namespace {

using namespace suite::constants;

// A level whose Boltzmann factor is below exp(-80) no longer shows in eight digits.
constexpr double kCutoff = 80.0;
constexpr long kMaxLevels = 50'000'000;

// ln q, mean energy and energy variance of one factor of the partition
// function; energies in cm-1 per molecule. Cv and S follow from these moments,
// so no derivative is taken numerically.
struct Moments {
  double lnq = 0;
  double mean = 0;
  double var = 0;
};

void add(Moments& total, const Moments& m, double times = 1.0) {
  total.lnq += times * m.lnq;
  total.mean += times * m.mean;
  total.var += times * m.var;
}

// Accumulates levels one at a time with weighted running moments (stable even
// when the variance is far below the square of the mean).
class LevelSum {
 public:
  explicit LevelSum(double kt, double e0 = 0.0) : kt_(kt), e0_(e0) {}
  void level(double e, double g) {
    double w = g * std::exp(-(e - e0_) / kt_);
    if (w <= 0) return;
    weight_ += w;
    double delta = e - mean_;
    mean_ += w / weight_ * delta;
    m2_ += w * delta * (e - mean_);
  }
  Moments moments(double divisor = 1.0) const {
    return {std::log(weight_ / divisor) - e0_ / kt_, mean_, m2_ / weight_};
  }

 private:
  double kt_, e0_;
  double weight_ = 0, mean_ = 0, m2_ = 0;
};

[[noreturn]] void too_many(const Dof& d) {
  throw InputError(std::string(), d.line, "too many levels to sum at this temperature (level spacing too small)");
}

Moments vibration(const Dof& d, double kt) {
  const double nu = d.frequency, x = d.anharmonicity;
  if (x == 0.0) {
    double u = nu / kt;
    double e = std::exp(-u);
    double one_minus = -std::expm1(-u);
    return {-std::log1p(-e), nu * e / one_minus, nu * nu * e / (one_minus * one_minus)};
  }
  // Levels nu*v + x*v*(v+1) from the zero-point level; with x < 0 the ladder ends
  // at its highest level.
  LevelSum sum(kt);
  double previous = -1.0;
  for (long v = 0;; ++v) {
    double e = nu * v + x * v * (v + 1.0);
    if (e <= previous || e / kt > kCutoff) break;
    if (v > kMaxLevels) too_many(d);
    sum.level(e, 1.0);
    previous = e;
  }
  return sum.moments();
}

Moments quantised_rotor(const Dof& d, double kt) {
  const double b = rotational_b / d.moment;
  LevelSum sum(kt);
  for (long j = 0;; ++j) {
    double jj = static_cast<double>(j);
    double e = d.dimension == 1 ? b * jj * jj : b * jj * (jj + 1.0);
    if (j > 0 && e / kt > kCutoff) break;
    if (j > kMaxLevels) too_many(d);
    double g = d.dimension == 1 ? (j == 0 ? 1.0 : 2.0) : 2.0 * jj + 1.0;
    sum.level(e, g);
  }
  return sum.moments(d.symmetry);
}

// Classical free rotor: W(E) = 2 sqrt(E/B)/sigma (1-D) or E/(sigma B) (2-D),
// so q = sqrt(pi kT/B)/sigma or kT/(sigma B), and each dimension adds kT/2.
Moments classical_rotor(const Dof& d, double kt) {
  const double b = rotational_b / d.moment;
  const double half = 0.5 * d.dimension;
  double lnq = half * std::log(kt / b) - std::log(d.symmetry);
  if (d.dimension == 1) lnq += 0.5 * std::log(std::numbers::pi);
  return {lnq, half * kt, half * kt * kt};
}

Moments electronic(const std::vector<ElectronicLevel>& levels, double kt) {
  double e0 = levels.front().energy;
  for (const auto& l : levels) e0 = std::min(e0, l.energy);
  LevelSum sum(kt, e0);
  for (const auto& l : levels) sum.level(l.energy, l.degeneracy);
  return sum.moments();
}

}  // namespace

ThermRow thermal_functions(const Species& sp, Pressure p, EnergyUnit u, double t) {
  const double kt = t / c2;  // cm-1
  Moments internal = electronic(sp.levels, kt);
  internal.lnq += std::log(sp.optical_isomers / sp.symmetry_number);
  for (const Dof& d : sp.dofs) {
    switch (d.kind) {
      case DofKind::vib:
        add(internal, vibration(d, kt), d.degeneracy);
        break;
      case DofKind::qrot:
        if (d.moment > 0) add(internal, quantised_rotor(d, kt));
        break;
      case DofKind::rot:
        if (d.moment > 0) add(internal, classical_rotor(d, kt));
        break;
    }
  }

  // Translation in the volume per molecule of the standard state.
  const double kt_joule = boltzmann * t;
  const double m = sp.mass * amu;
  const double lambda = planck / std::sqrt(2.0 * std::numbers::pi * m * kt_joule);
  double volume = 0;
  switch (p) {
    case Pressure::atm:
      volume = kt_joule / atm;
      break;
    case Pressure::bar:
      volume = kt_joule / bar;
      break;
    case Pressure::mcc:
      volume = 1e-6;
      break;  // one molecule per cm3
  }
  const double lnq_trans = std::log(volume / (lambda * lambda * lambda));

  // Per molecule: S/k, Cp/k, and energies in cm-1.
  const double s_k = lnq_trans + 2.5 + internal.lnq + internal.mean / kt;
  const double cp_k = 2.5 + internal.var / (kt * kt);
  const double h_cm = 2.5 * kt + internal.mean;
  const double g_cm = h_cm - kt * s_k;

  double per_k = 0, per_cm = 0;
  const double molar_cm = avogadro * planck * light_speed * 100.0;  // J/mol per cm-1
  switch (u) {
    case EnergyUnit::kcal:
      per_k = gas_constant / calorie;
      per_cm = molar_cm / (1000.0 * calorie);
      break;
    case EnergyUnit::kjou:
      per_k = gas_constant;
      per_cm = molar_cm / 1000.0;
      break;
    case EnergyUnit::cm1:
      per_k = 1.0 / c2;
      per_cm = 1.0;
      break;
  }
  return {t, cp_k * per_k, s_k * per_k, h_cm * per_cm, g_cm * per_cm};
}

}  // namespace vimbre
