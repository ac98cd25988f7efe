#pragma once
// Sums and densities of states from a kortal.dat: the reader, the state count on
// an energy grain, the table of rows and the .dens writer.
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/dof.hpp"

namespace kortal {

using suite::Dof;
using suite::DofKind;

// What one run may ask for. A count needs memory for every grain and time for
// every grain of every oscillator, so inputs beyond these are bad input (exit 1)
// rather than a run that ends only when the memory or the caller's patience does.
inline constexpr long max_grains = 10'000'000;  // grains up to the last row (80 MB per array)
inline constexpr long max_rows = 100'000;       // Isize
// Grains times oscillators (each degeneracy counted, and each level of a
// quantised rotor or anharmonic ladder counted as one oscillator), and with
// classical rotors the grains below each row of the table.
inline constexpr double max_steps = 2e8;

struct Grain {
  double egrain = 10.0;    // cm-1
  int imax1 = 400;         // rows on the grain itself
  int isize = 500;         // rows in all
  double emax2 = 50000.0;  // cm-1, energy of the last row
};

struct KortalInput {
  std::string title;
  std::string name;
  int count = 0;
  Grain grain;
  std::vector<Dof> dofs;
};

// Reads and checks a kortal.dat; InputError naming the file and line, FileError
// when it cannot be read.
KortalInput read_kortal_dat(const std::string& path);
KortalInput parse_kortal_dat(const std::string& text, const std::string& file);
// Oscillator-grain steps of the count of `in`, as max_steps bounds them.
double count_steps(const KortalInput& in);

// Classical rotors folded into one: W(E) = coefficient * E^(dimension/2).
// A dimension of 0 means no classical rotor (W is a unit step).
struct ClassicalRotors {
  int dimension = 0;
  double coefficient = 1.0;
};
ClassicalRotors combine_rotors(const std::vector<Dof>& dofs);
// W of the combined classical rotors at energy x (0 below zero).
double classical_sum(const ClassicalRotors& rot, double x);

// Storage for arrays of one double per grain (see grain_buffer.cpp): large ones
// start on a 2 MB boundary and ask for large pages, and elements made without a
// value are left unset, as every array is written before it is read.
void* grain_storage(std::size_t bytes);
void free_grain_storage(void* p) noexcept;
template <class T>
struct GrainAllocator {
  using value_type = T;
  GrainAllocator() = default;
  template <class U>
  GrainAllocator(const GrainAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(grain_storage(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { free_grain_storage(p); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const GrainAllocator&, const GrainAllocator&) { return true; }
};
using GrainArray = std::vector<double, GrainAllocator<double>>;

// Discrete states per grain (index floor(E/g + 0.5)) up to the top energy, plus the
// classical rotors still to be folded in.
struct StateCount {
  double grain = 0.0;
  GrainArray counts;
  ClassicalRotors classical;
};
StateCount count_states(const std::vector<Dof>& dofs, double grain, double top);

// Level ladder of one degree of freedom on the grain: every level on its own
// nearest grain, (grain index, states), indexes up to `maxindex`, merged per
// index and in increasing order.
struct Level {
  long index;
  double states;
};
std::vector<Level> ladder(const Dof& dof, double grain, long maxindex);
// counts <- counts folded with the ladder, one pass per level (any ladder).
void fold_ladder(GrainArray& counts, const std::vector<Level>& levels);
// counts <- counts folded with an evenly spaced ladder of unit steps (in place).
void fold_harmonic(GrainArray& counts, long step);
// The same result as fold_ladder for a ladder of whole numbers of states, in a
// few passes for a harmonic ladder whatever its length (see ladder_fold.cpp).
void fold_unit_ladder(GrainArray& counts, const std::vector<Level>& levels);

// v <- n elements (values unspecified), keeping its storage when large enough;
// fresh storage has room for at least `room` elements, so that it can grow to
// that without moving.
void size_grain_buffer(GrainArray& v, std::size_t n, std::size_t room = 0);

struct Sums {
  double rho = 0.0;  // states per cm-1 in the grain centred on E
  double w = 0.0;    // states with energy <= E
};
Sums sums_at(const StateCount& sc, double energy);

// Energies of the table rows: Imax1 on the grain, the rest evenly up to Emax2.
std::vector<double> row_energies(const Grain& grain);

struct DensRow {
  int index;
  double energy;
  double rho;
  double w;
};
std::vector<DensRow> density_table(const StateCount& sc, const Grain& grain);

// The .dens file (CR LF lines), and writing it (FileError when that fails).
std::string format_dens(const KortalInput& in, const std::vector<DensRow>& rows);
void write_dens(const std::string& path, const KortalInput& in, const std::vector<DensRow>& rows);

}  // namespace kortal
