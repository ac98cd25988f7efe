#include "analysis/rotors/hindered_rotor.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

#include "chem/constants.hpp"

namespace x2q {

namespace {

void check_rotor(const HinderedRotor& rotor) {
  if (!(rotor.inertia > 0.0)) throw std::invalid_argument("hindered rotor: the reduced moment must be positive");
  if (rotor.sigma < 1) throw std::invalid_argument("hindered rotor: the symmetry number must be at least 1");
  if (rotor.potential.a.size() != rotor.potential.b.size())
    throw std::invalid_argument("hindered rotor: cosine and sine coefficients differ in number");
}

// Lowest and highest of the potential over a turn (kJ/mol), on a fine grid.
std::pair<double, double> potential_range(const TorsionPotential& v) {
  if (v.a.empty()) return {v.c0, v.c0};
  constexpr int kGrid = 7200;
  double lo = 1e300, hi = -1e300;
  for (int g = 0; g < kGrid; ++g) {
    const double x = v.value(2.0 * std::numbers::pi * g / kGrid);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return {lo, hi};
}

}  // namespace

int rotor_basis_mmax(const HinderedRotor& rotor, double tmax) {
  check_rotor(rotor);
  if (!(tmax > 0.0)) throw std::invalid_argument("hindered rotor: the highest temperature must be positive");
  const double b = phys::rotational_b / rotor.inertia;
  const auto [lo, hi] = potential_range(rotor.potential);
  const double reach = (hi - lo) * phys::kjmol_wavenumber + kBasisKT * tmax / phys::c2;
  const int terms = static_cast<int>(rotor.potential.a.size());
  return static_cast<int>(std::ceil(std::sqrt(reach / b))) + kBasisMargin * std::max(terms, 1);
}

RotorSpectrum rotor_levels(const HinderedRotor& rotor, double tmax, int mmax) {
  check_rotor(rotor);
  if (!(tmax > 0.0)) throw std::invalid_argument("hindered rotor: the highest temperature must be positive");
  RotorSpectrum sp;
  sp.b = phys::rotational_b / rotor.inertia;
  sp.tmax = tmax;
  sp.mmax = mmax > 0 ? mmax : rotor_basis_mmax(rotor, tmax);
  const int M = sp.mmax;
  const int n = 2 * M + 1;
  const auto& v = rotor.potential;
  const double w = phys::kjmol_wavenumber;  // kJ/mol -> cm-1
  const auto K = static_cast<int>(v.a.size());
  const bool real = std::all_of(v.b.begin(), v.b.end(), [](double x) { return x == 0.0; });

  // In the real basis 1, cos m phi, sin m phi (m = 1..M), a unitary change from
  // e^{i m phi}, H is real symmetric; with no sine terms in V the cosine and
  // sine functions do not mix, and the two blocks are solved apart.
  // Complex elements: <m|H|m'> = B m^2 delta + V_{m-m'}, V_0 = c0, V_{+-k} = (a_k -+ i b_k) / 2.
  auto hc = [&](int m, int mp) -> std::complex<double> {
    std::complex<double> h = m == mp ? std::complex<double>(sp.b * m * m, 0.0) : 0.0;
    const int d = m - mp;
    if (d == 0) return h + v.c0 * w;
    const int k = std::abs(d);
    if (k > K) return h;
    return h + std::complex<double>(0.5 * v.a[k - 1] * w, (d > 0 ? -0.5 : 0.5) * v.b[k - 1] * w);
  };
  // Basis function j as (m, coefficient) pairs: j = 0 the constant, 1..M cos, M+1..2M sin.
  const double r = std::sqrt(0.5);
  struct Term {
    int m;
    std::complex<double> u;
  };
  auto terms_of = [&](int j, Term* t) {
    if (j == 0) {
      t[0] = {0, 1.0};
      return 1;
    }
    if (j <= M) {
      t[0] = {j, r};
      t[1] = {-j, r};
    } else {
      t[0] = {j - M, std::complex<double>(0.0, -r)};
      t[1] = {-(j - M), std::complex<double>(0.0, r)};
    }
    return 2;
  };
  auto element = [&](int i, int j) {
    Term ti[2], tj[2];
    const int ni = terms_of(i, ti), nj = terms_of(j, tj);
    std::complex<double> e = 0.0;
    for (int p = 0; p < ni; ++p)
      for (int q = 0; q < nj; ++q) e += std::conj(ti[p].u) * hc(ti[p].m, tj[q].m) * tj[q].u;
    return e.real();
  };
  // A free rotor (no term beyond c0) has H diagonal: its levels need no solver.
  const bool free = real && std::all_of(v.a.begin(), v.a.end(), [](double x) { return x == 0.0; });
  auto eigenvalues = [&](int from, int count) {
    if (free) {
      Eigen::VectorXd d(count);
      for (int i = 0; i < count; ++i) d(i) = element(from + i, from + i);
      std::sort(d.data(), d.data() + count);
      return d;
    }
    Eigen::MatrixXd h(count, count);
    for (int i = 0; i < count; ++i)
      for (int j = 0; j <= i; ++j) h(i, j) = h(j, i) = element(from + i, from + j);
    return Eigen::VectorXd(Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(h, Eigen::EigenvaluesOnly).eigenvalues());
  };
  Eigen::VectorXd e;
  if (real) {
    const Eigen::VectorXd even = eigenvalues(0, M + 1), odd = eigenvalues(M + 1, M);
    e.resize(n);
    e << even, odd;
    std::sort(e.data(), e.data() + n);
  } else {
    e = eigenvalues(0, n);
  }
  const double vmin = potential_range(v).first * w;
  sp.levels.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) sp.levels[static_cast<std::size_t>(i)] = e(i) - vmin;
  return sp;
}

ModeThermo rotor_thermo(const RotorSpectrum& spectrum, int sigma, double t) {
  if (!(t > 0.0)) throw std::invalid_argument("hindered rotor: temperature must be positive");
  if (t > spectrum.tmax * (1.0 + 1e-12))
    throw std::invalid_argument("hindered rotor: temperature above the one the basis was sized for");
  if (sigma < 1 || spectrum.levels.empty())
    throw std::invalid_argument("hindered rotor: no levels or bad symmetry number");
  const double e0 = spectrum.levels.front();
  double z = 0.0, u1 = 0.0, u2 = 0.0;
  for (const double e : spectrum.levels) {
    const double u = phys::c2 * (e - e0) / t;
    const double wgt = std::exp(-u);
    z += wgt;
    u1 += u * wgt;
    u2 += u * u * wgt;
  }
  u1 /= z;
  u2 /= z;
  ModeThermo m;
  m.q = z / sigma;
  m.s = phys::gas_constant * (std::log(m.q) + u1);
  m.cp = phys::gas_constant * (u2 - u1 * u1);
  m.h = phys::gas_constant * t * u1 / 1000.0;
  return m;
}

ModeThermo harmonic_thermo(double freq, double t) {
  if (!(freq > 0.0) || !(t > 0.0))
    throw std::invalid_argument("harmonic oscillator: frequency and temperature must be positive");
  const double x = phys::c2 * freq / t;
  const double em1 = std::expm1(x);  // e^x - 1
  ModeThermo m;
  m.q = -1.0 / std::expm1(-x);
  m.s = phys::gas_constant * (x / em1 - std::log1p(-std::exp(-x)));
  const double ex = std::exp(-x), om = -std::expm1(-x);  // e^-x, 1 - e^-x: no overflow at large x
  m.cp = phys::gas_constant * x * x * ex / (om * om);
  m.h = phys::gas_constant * t * x / em1 / 1000.0;
  return m;
}

RotorComparison compare_rotor_with_harmonic(const HinderedRotor& rotor, double freq, const std::vector<double>& temps) {
  if (temps.empty()) throw std::invalid_argument("hindered rotor: no temperatures");
  const double tmax = *std::max_element(temps.begin(), temps.end());
  RotorComparison c;
  c.spectrum = rotor_levels(rotor, tmax);
  const double to_kj = 1.0 / phys::kjmol_wavenumber;
  c.zpe_rotor = c.spectrum.zpe() * to_kj;
  // An imaginary torsion (freq < 0) is no vibration of the species: the rotor
  // is compared with nothing in its place.
  const bool harmonic = freq > 0;
  c.zpe_harmonic = harmonic ? 0.5 * freq * to_kj : 0.0;
  c.dzpe = c.zpe_rotor - c.zpe_harmonic;
  for (const double t : temps) {
    RotorVsHarmonic r;
    r.t = t;
    r.rotor = rotor_thermo(c.spectrum, rotor.sigma, t);
    r.harmonic = harmonic ? harmonic_thermo(freq, t) : ModeThermo{1.0, 0.0, 0.0, 0.0};
    r.ds = r.rotor.s - r.harmonic.s;
    r.dcp = r.rotor.cp - r.harmonic.cp;
    r.dh = r.rotor.h - r.harmonic.h;
    c.at.push_back(r);
  }
  return c;
}

}  // namespace x2q
