#include <algorithm>
#include <cctype>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "analysis/bonds.hpp"
#include "analysis/network/network.hpp"
#include "analysis/thermochemistry/eckart.hpp"
#include "analysis/thermochemistry/wigner.hpp"
#include "chem/constants.hpp"
#include "chem/hill_formula.hpp"

namespace x2q {

namespace {

using Graph = std::vector<std::vector<int>>;

std::string trim(std::string s) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && blank(static_cast<unsigned char>(s[b]))) ++b;
  return s.substr(b);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t next; (next = s.find(sep, at)) != std::string::npos; at = next + 1)
    out.push_back(trim(s.substr(at, next - at)));
  out.push_back(trim(s.substr(at)));
  return out;
}

bool has_partial_bond(const std::vector<Atom>& atoms) {
  try {
    return !candidate_sides(atoms).empty();
  } catch (const std::out_of_range&) {
    return false;
  }
}

bool is_ts(const NetworkMember& m) { return network_ts(m); }
bool is_minimum(const NetworkMember& m) {
  return m.type == "WELL" || m.type == "PROD" || (m.type.empty() && m.species && !network_ts(m));
}

// Hill formula of several species' atoms together.
std::string formula_of(const std::vector<int>& which, const std::vector<NetworkMember>& members) {
  std::vector<Atom> all;
  for (int i : which)
    if (const Species* sp = members[static_cast<std::size_t>(i)].species)
      all.insert(all.end(), sp->atoms.begin(), sp->atoms.end());
  return hill_formula(all);
}

// Fragments in batch order of their species, those not found last.
void order_side(SideMatch& s) {
  std::vector<std::size_t> order(s.members.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto key = [&](std::size_t k) { return s.members[k] < 0 ? static_cast<int>(1e9) : s.members[k]; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  SideMatch o = s;
  for (std::size_t k = 0; k < order.size(); ++k) {
    o.members[k] = s.members[order[k]];
    o.formulas[k] = s.formulas[order[k]];
    o.candidates[k] = s.candidates[order[k]];
  }
  s = std::move(o);
}

// The species of the batch by formula, with their bond graphs: a TS's fragments
// are looked up here, so the search grows with the fragments, not the batch.
class SpeciesIndex {
 public:
  explicit SpeciesIndex(const std::vector<NetworkMember>& members) : members_(members), graphs_(members.size()) {
    for (std::size_t i = 0; i < members.size(); ++i)
      if (is_minimum(members[i]) && members[i].species && !members[i].species->atoms.empty())
        by_formula_[hill_formula(members[i].species->atoms)].push_back(static_cast<int>(i));
  }
  const std::vector<int>& of_formula(const std::string& f) const {
    static const std::vector<int> none;
    const auto it = by_formula_.find(f);
    return it == by_formula_.end() ? none : it->second;
  }
  // Empty when the geometry has an element without a covalent radius.
  const Graph& graph(int i) {
    auto& g = graphs_[static_cast<std::size_t>(i)];
    if (!g) {
      try {
        g = bond_adjacency(members_[static_cast<std::size_t>(i)].species->atoms);
      } catch (const std::out_of_range&) {
        g = Graph{};
      }
    }
    return *g;
  }

 private:
  const std::vector<NetworkMember>& members_;
  std::unordered_map<std::string, std::vector<int>> by_formula_;
  std::vector<std::optional<Graph>> graphs_;
};

SideMatch match_side(const std::vector<Fragment>& side, const std::vector<NetworkMember>& members,
                     SpeciesIndex& index) {
  SideMatch s;
  s.kind = MatchKind::Graph;
  for (const Fragment& f : side) {
    const std::string formula = hill_formula(f.atoms);
    int found = -1;
    std::vector<int> others;
    for (int c : index.of_formula(formula)) {
      const Graph& g = index.graph(c);
      if (found < 0 && !g.empty() &&
          same_bond_graph(f.atoms, f.bonds, members[static_cast<std::size_t>(c)].species->atoms, g))
        found = c;
      else
        others.push_back(c);
    }
    MatchKind kind = MatchKind::Graph;
    if (found < 0 && !others.empty()) {
      kind = MatchKind::Formula;
      found = others.front();
    } else if (found < 0) {
      kind = MatchKind::Missing;
    }
    if (static_cast<int>(kind) > static_cast<int>(s.kind)) s.kind = kind;
    s.formulas.push_back(formula);
    s.members.push_back(found);
    s.candidates.push_back(kind == MatchKind::Formula ? others : std::vector<int>{});
  }
  return s;
}

int score(const SideMatch& s) {
  int v = 0;
  for (std::size_t k = 0; k < s.members.size(); ++k) v += s.members[k] < 0 ? -20 : s.candidates[k].empty() ? 10 : 3;
  return v + (s.kind != MatchKind::Missing ? 50 : 0);
}

int first_member(const SideMatch& s) {
  int m = static_cast<int>(1e9);
  for (int i : s.members)
    if (i >= 0) m = std::min(m, i);
  return m;
}

std::string names_of(const std::vector<int>& which, const std::vector<NetworkMember>& members) {
  std::string s;
  for (int i : which) s += (s.empty() ? "" : ", ") + members[static_cast<std::size_t>(i)].name;
  return s;
}

std::string side_text(const SideMatch& s, const std::vector<NetworkMember>& members) {
  std::string t;
  for (std::size_t k = 0; k < s.members.size(); ++k)
    t += (t.empty() ? "" : " + ") +
         (s.members[k] >= 0 ? members[static_cast<std::size_t>(s.members[k])].name : s.formulas[k] + " (missing)");
  return t;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Whether the energies of `which` are of different kinds or levels; if so, a
// warning: "<what> energies of different kinds or levels (...): <consequence> not meaningful".
bool warn_if_mixed(const std::vector<int>& which, const std::vector<NetworkMember>& members, const std::string& what,
                   const std::string& consequence, std::vector<NetworkWarning>& warnings) {
  std::vector<std::string> seen;
  std::string listing;
  for (int i : which) {
    const std::string l = energy_level_of(members[static_cast<std::size_t>(i)]);
    listing += (listing.empty() ? "" : "; ") + members[static_cast<std::size_t>(i)].name + ": " + l;
    if (std::find(seen.begin(), seen.end(), upper(l)) == seen.end()) seen.push_back(upper(l));
  }
  if (seen.size() < 2) return false;
  warnings.push_back({"energy-kinds-mixed", what + " energies of different kinds or levels (" + listing +
                                                "): " + consequence + " not meaningful"});
  return true;
}

}  // namespace

StatedChannel parse_stated_channel(const std::string& text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) throw std::invalid_argument("'" + text + "' is not TS=A+B:C+D");
  StatedChannel c;
  c.ts = trim(text.substr(0, eq));
  const std::vector<std::string> sides = split(text.substr(eq + 1), ':');
  if (c.ts.empty() || sides.size() != 2) throw std::invalid_argument("'" + text + "' is not TS=A+B:C+D");
  for (std::size_t k = 0; k < 2; ++k) {
    c.sides[k] = split(sides[k], '+');
    for (const std::string& n : c.sides[k])
      if (n.empty()) throw std::invalid_argument("'" + text + "' names an empty species");
  }
  return c;
}

bool network_ts(const NetworkMember& m) {
  if (m.type == "TS") return true;
  return m.type.empty() && m.species && m.species->imag.size() == 1 && has_partial_bond(m.species->atoms);
}

std::string energy_level_of(const NetworkMember& m) {
  if (m.energy_kind != "E+ZPE") return m.energy_kind;
  const std::string level = m.species ? m.species->level : std::string();
  return "E+ZPE at " + (level.empty() ? std::string("an unprinted level") : level);
}

Network build_network(const std::vector<NetworkMember>& members, const std::vector<StatedChannel>& stated,
                      const std::vector<double>& temps) {
  Network net;
  const auto member_named = [&](const std::string& name) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::string& n = members[i].name;
      const std::size_t slash = n.find_last_of('/');
      if (n == name || (slash != std::string::npos && n.substr(slash + 1) == name)) return static_cast<int>(i);
    }
    return -1;
  };
  for (std::size_t i = 0; i < members.size() && net.reference < 0; ++i)
    if (members[i].type == "WELL") net.reference = static_cast<int>(i);
  for (std::size_t i = 0; i < members.size() && net.reference < 0; ++i)
    if (members[i].type.empty() && is_minimum(members[i])) net.reference = static_cast<int>(i);

  // The template numbers the wells first, then the products, each in batch order.
  std::vector<std::optional<int>> template_number(members.size());
  int running = 0;
  for (const char* type : {"WELL", "PROD"})
    for (std::size_t i = 0; i < members.size(); ++i)
      if (members[i].type == type) template_number[i] = ++running;

  // A channel's own sum, before the energy of the channel it is measured from is taken off.
  const auto total = [&](const Channel& c) {
    double e = 0.0;
    for (int i : c.members) e += members[static_cast<std::size_t>(i)].energy;
    return e;
  };
  const auto channel_of = [&](std::vector<int> which) {
    std::sort(which.begin(), which.end());
    for (std::size_t c = 0; c < net.channels.size(); ++c)
      if (net.channels[c].members == which) return static_cast<int>(c);
    Channel ch;
    ch.members = which;
    for (int i : which) {
      ch.label += (ch.label.empty() ? "" : " + ") + members[static_cast<std::size_t>(i)].name;
      ch.energy += members[static_cast<std::size_t>(i)].energy;
    }
    ch.formula = formula_of(which, members);
    ch.from = static_cast<int>(net.channels.size());
    for (std::size_t c = 0; c < net.channels.size(); ++c)
      if (net.channels[c].formula == ch.formula) {
        ch.from = net.channels[c].from;
        break;
      }
    ch.energy -= ch.from < static_cast<int>(net.channels.size())
                     ? total(net.channels[static_cast<std::size_t>(ch.from)])
                     : ch.energy;
    ch.mixed = warn_if_mixed(which, members, "the channel " + ch.label + " adds", "its energy is", net.warnings);
    net.channels.push_back(ch);
    return static_cast<int>(net.channels.size() - 1);
  };
  if (net.reference >= 0) channel_of({net.reference});
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].type == "WELL") channel_of({static_cast<int>(i)});

  for (const StatedChannel& s : stated)
    if (const int t = member_named(s.ts); t < 0 || !is_ts(members[static_cast<std::size_t>(t)]))
      net.warnings.push_back({"channel-stated-unknown", "--channel names '" + s.ts + "', which is no TS of the batch"});

  SpeciesIndex index(members);
  for (std::size_t i = 0; i < members.size(); ++i) {
    const NetworkMember& m = members[i];
    if (!is_ts(m) || !m.species) continue;
    TsLink link;
    link.member = static_cast<int>(i);
    const auto stated_here = std::find_if(stated.begin(), stated.end(), [&](const StatedChannel& s) {
      return member_named(s.ts) == static_cast<int>(i);
    });
    if (stated_here != stated.end()) {
      for (std::size_t k = 0; k < 2; ++k) {
        SideMatch& side = link.sides[k];
        side.kind = MatchKind::Stated;
        for (const std::string& n : stated_here->sides[k]) {
          const int j = member_named(n);
          side.formulas.push_back(j >= 0 && members[static_cast<std::size_t>(j)].species
                                      ? hill_formula(members[static_cast<std::size_t>(j)].species->atoms)
                                      : n);
          side.members.push_back(j);
          side.candidates.emplace_back();
          if (j < 0) {
            side.kind = MatchKind::Missing;
            net.warnings.push_back({"channel-stated-unknown", "--channel for " + m.name + " names '" + n +
                                                                  "', which is not a species of the batch"});
          }
        }
      }
    } else {
      std::vector<SidePair> pairs;
      try {
        pairs = candidate_sides(m.species->atoms);
      } catch (const std::out_of_range&) {
        // an element without a covalent radius: no sides
      }
      int best = -1000000;
      for (const SidePair& p : pairs) {
        std::array<SideMatch, 2> sides{match_side(p.sides[0], members, index), match_side(p.sides[1], members, index)};
        const int v = score(sides[0]) + score(sides[1]);
        if (v > best) {
          best = v;
          link.sides = sides;
        }
      }
      if (pairs.empty())
        net.warnings.push_back({"channel-unmatched", m.name +
                                                         ": no forming or breaking bond in its geometry, so what it "
                                                         "joins is not known; state it with --channel"});
      order_side(link.sides[0]);
      order_side(link.sides[1]);
      if (first_member(link.sides[1]) < first_member(link.sides[0])) std::swap(link.sides[0], link.sides[1]);
    }
    for (std::size_t k = 0; k < 2 && !link.sides[0].members.empty(); ++k) {
      SideMatch& side = link.sides[k];
      if (side.kind == MatchKind::Missing) {
        std::string missing;
        for (std::size_t f = 0; f < side.members.size(); ++f)
          if (side.members[f] < 0) missing += (missing.empty() ? "" : " and ") + side.formulas[f];
        if (stated_here == stated.end())
          net.warnings.push_back({"channel-unmatched", m.name + " joins " + side_text(side, members) +
                                                           ": no WELL or PROD of the batch is " + missing +
                                                           " with these bonds; add it, or state the channel with "
                                                           "--channel"});
        continue;
      }
      for (std::size_t f = 0; f < side.members.size(); ++f)
        if (!side.candidates[f].empty() && side.kind == MatchKind::Formula)
          net.warnings.push_back(
              {"channel-formula-only", m.name + ": the fragment " + side.formulas[f] + " is matched by formula only (" +
                                           names_of(side.candidates[f], members) +
                                           ": bonded otherwise than in the TS); state it with --channel"});
      side.channel = channel_of(side.members);
      if (side.members.size() == 1) link.template_index[k] = template_number[static_cast<std::size_t>(side.members[0])];
    }
    const std::vector<double>& imag = m.species->imag;
    if (!imag.empty()) link.wigner = wigner_factors(imag.front(), temps);
    const int c0 = link.sides[0].channel, c1 = link.sides[1].channel;
    if (c0 >= 0) link.forward = m.energy - total(net.channels[static_cast<std::size_t>(c0)]);
    if (c1 >= 0) link.reverse = m.energy - total(net.channels[static_cast<std::size_t>(c1)]);
    if (const int c = c0 >= 0 ? c0 : c1; c >= 0)
      link.energy =
          m.energy - total(net.channels[static_cast<std::size_t>(net.channels[static_cast<std::size_t>(c)].from)]);
    std::vector<int> involved{static_cast<int>(i)};
    for (const SideMatch& s : link.sides)
      for (int j : s.members)
        if (j >= 0) involved.push_back(j);
    link.mixed = warn_if_mixed(involved, members, "the barriers of " + m.name + " compare", "they are", net.warnings);
    if (imag.empty()) {
      link.eckart_missing = "no imaginary frequency";
    } else if (!link.forward || !link.reverse) {
      link.eckart_missing = "a side is not known";
    } else if (!(*link.forward > 0) || !(*link.reverse > 0)) {
      link.eckart_missing = "a barrier is not positive";
    } else {
      link.eckart =
          eckart_factors(imag.front(), *link.forward * phys::hartree_kjmol, *link.reverse * phys::hartree_kjmol, temps);
    }
    net.ts.push_back(std::move(link));
  }
  return net;
}

}  // namespace x2q
