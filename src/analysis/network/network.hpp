#pragma once
// The reaction network of a batch, assembled from the geometries: what each
// transition state joins (its two sides, each a channel of one or more wells
// or products), the channels' energies at 0 K against the reference well, the
// barriers and the tunnelling factors.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chem/record.hpp"

namespace x2q {

// One species of the batch as the network sees it.
struct NetworkMember {
  std::string name;  // base name, as the template lists it
  std::string type;  // WELL, TS, PROD; empty for a file named alone (a TS when it has one imaginary mode)
  const Species* species = nullptr;
  double energy = 0.0;      // hartree: the energy the run uses (E+ZPE or a composite 0 K energy)
  std::string energy_kind;  // "E+ZPE" or the composite method, as "CBS-QB3 (0 K)"
};

// A channel the user states for a TS (--channel 'ts1=ch4+h:ch3+h2'): the base
// names of the species of each side.
struct StatedChannel {
  std::string ts;
  std::array<std::vector<std::string>, 2> sides;
};
// Throws std::invalid_argument for a text that is not TS=A+B:C+D.
StatedChannel parse_stated_channel(const std::string& text);

enum class MatchKind { Graph, Formula, Stated, Missing };

// One side of a TS: the fragments its geometry falls into, and for each the
// member it was matched to (-1: none).
struct SideMatch {
  std::vector<std::string> formulas;         // Hill formula of each fragment (of each stated species)
  std::vector<int> members;                  // index into the members, -1 when not found
  std::vector<std::vector<int>> candidates;  // per fragment: members of that formula whose bonds differ
  MatchKind kind = MatchKind::Missing;       // the weakest match among the fragments
  int channel = -1;                          // index into Network::channels when every fragment is matched
};

struct Channel {
  std::vector<int> members;  // ascending
  std::string label;         // "ch4 + nh2"
  double energy = 0.0;       // hartree, the sum over the members, less that of `from`
  // The channel its energy is measured from: the reference well's, or where the
  // atoms differ from the reference well's, the first channel met of the same atoms.
  int from = 0;
  std::string formula;  // of all its atoms together
  bool mixed = false;   // its members' energies are of different kinds or levels
};

struct TsLink {
  int member = -1;
  std::array<SideMatch, 2> sides;
  std::optional<double> forward, reverse;            // hartree: the TS less each side
  std::optional<double> energy;                      // hartree, from the channel its sides are measured from
  std::vector<double> wigner, eckart;                // per temperature; eckart empty when a barrier is not positive
  std::string eckart_missing;                        // why there is no Eckart factor
  std::array<std::optional<int>, 2> template_index;  // the side's number in the template, where it is one entry
  bool mixed = false;                                // the TS and its sides mix energy kinds or levels
};

struct NetworkWarning {
  std::string code;  // "channel-unmatched", "energy-kinds-mixed", "channel-stated-unknown", ...
  std::string text;
};

struct Network {
  int reference = -1;  // the reference well (the first WELL)
  std::vector<Channel> channels;
  std::vector<TsLink> ts;
  std::vector<NetworkWarning> warnings;
};

// A member's kind of energy with its level: two members mix when these differ.
std::string energy_level_of(const NetworkMember& m);

// Whether a member counts as a transition state: typed TS, or, untyped, one
// imaginary frequency and a bond forming or breaking in its geometry.
bool network_ts(const NetworkMember& m);

// The network of `members` (in batch order) at `temps` (K).
Network build_network(const std::vector<NetworkMember>& members, const std::vector<StatedChannel>& stated,
                      const std::vector<double>& temps);

// Whether two bond graphs are alike: the same elements bonded the same way, by
// colour refinement (element, then the multiset of neighbours' colours).
bool same_bond_graph(const std::vector<Atom>& a, const std::vector<std::vector<int>>& ga, const std::vector<Atom>& b,
                     const std::vector<std::vector<int>>& gb);

// The two sides of a transition state from its geometry: each a list of
// fragments (atom indices, 0-based) with their bonds. Partial bonds (estimated
// order below kPartialBondOrder) and, for a TS that falls apart under the plain
// bond test, the closest contacts that hold it together are the bonds that form
// or break; each split of them into two sets gives a candidate pair of sides.
struct Fragment {
  std::vector<Atom> atoms;
  std::vector<std::vector<int>> bonds;
};
struct SidePair {
  std::array<std::vector<Fragment>, 2> sides;
};
std::vector<SidePair> candidate_sides(const std::vector<Atom>& ts_atoms);

}  // namespace x2q
