#include "readers/gaussian/gaussian_details.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diag/input_error.hpp"
#include "readers/gaussian/read_gaussian_modes.hpp"
#include "readers/gaussian/readxyzforpelvoran.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {

// A line less its first column (Gaussian's carriage-control blank).
std::string_view after_first(std::string_view s) { return s.empty() ? s : s.substr(1); }

// " Gaussian 09:  ES64L-G09RevD.01 24-Apr-2013" gives "09 Revision D.01".
std::string version_of(std::string_view banner) {
  const std::size_t colon = banner.find(':');
  const std::string major(trim(banner.substr(10, colon - 10)));
  const std::string_view tag = first_word(banner.substr(colon + 1));
  const std::size_t rev = tag.find("Rev");
  if (rev != std::string_view::npos && rev + 3 < tag.size())
    return major + " Revision " + std::string(tag.substr(rev + 3));
  return tag.empty() ? major : major + " " + std::string(tag);
}

bool is_banner(std::string_view line) {
  if (!line.starts_with(" Gaussian ")) return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon <= 10) return false;
  for (std::size_t i = 10; i < colon; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return !first_word(line.substr(colon + 1)).empty();  // the build, such as ES64L-G09RevD.01
}

// The method of an archive entry without the reference prefix (R, U, RO),
// which says how the wavefunction was built, not at what level.
std::string method_of(std::string_view m) {
  if (m == "UFF") return std::string(m);
  if (m.starts_with("RO") && m.size() > 2) return std::string(m.substr(2));
  if ((m[0] == 'R' || m[0] == 'U') && m.size() > 1) return std::string(m.substr(1));
  return std::string(m);
}

std::vector<std::string> archive_fields(const std::string& entry) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = entry.find('\\', from);
    fields.push_back(entry.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return fields;
    from = at + 1;
  }
}

// The displacements are printed in the standard orientation, which need not be
// the frame of the geometry the batch takes (the first table of a log without
// an optimisation is its input orientation): the last standard-orientation
// table before the frequencies is the frame they refer to.
void read_modes_frame(const LogText& log, Species& sp) {
  const std::vector<std::string_view>& lines = log.lines;
  std::size_t table = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(" Frequencies --")) break;
    if (lines[i].find("Standard orientation:") != std::string_view::npos) table = i;
  }
  if (table == lines.size()) return;
  try {
    LogCursor cur(log, table);
    std::vector<Atom> atoms;
    readxyzforpelvoran(cur, atoms, kCheckCapacity.atoms);
    if (atoms.size() == sp.atoms.size() || sp.atoms.empty()) sp.mode_atoms = std::move(atoms);
  } catch (...) {
    // A table that cannot be read leaves the modes in the batch's frame.
  }
}

// The principal moments printed in the frequency job's thermochemistry, the
// "Eigenvalues --" line under "Principal axes and moments of inertia in atomic
// units" before the zero-point correction line: amu bohr^2 in fields of ten
// columns that run together once a moment reaches 1000 (and are stars past
// 99999.99999, which leaves none).
void read_printed_moments(const std::vector<std::string_view>& lines, std::size_t zpe_at, Species& sp) {
  constexpr double kBohr2 = 0.529177210903 * 0.529177210903;  // angstrom^2
  std::size_t at = zpe_at;
  for (std::size_t i = zpe_at; i-- > 0;) {
    if (lines[i].find("- Thermochemistry -") != std::string_view::npos) break;
    if (lines[i].find("Principal axes and moments of inertia") != std::string_view::npos) {
      at = i;
      break;
    }
  }
  for (std::size_t i = at + 1; i < zpe_at && i <= at + 3; ++i) {
    const std::string_view line = lines[i];
    const std::size_t dash = line.find("--");
    if (dash == std::string_view::npos || lower_case(line.substr(0, dash)).find("eigenvalues") == std::string::npos)
      continue;
    std::string_view rest = line.substr(dash + 2);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    std::vector<std::string_view> fields = split_words(rest);
    if (fields.size() != 3 && rest.size() >= 30) {
      fields.clear();
      for (std::size_t k = rest.size() - 30; k < rest.size(); k += 10) fields.push_back(trim(rest.substr(k, 10)));
    }
    std::vector<double> moments;
    for (std::string_view f : fields)
      if (const std::optional<double> v = parse_real(f); v && std::isfinite(*v) && *v >= 0)
        moments.push_back(*v * kBohr2);
    if (moments.size() == 3) sp.printed_moments = moments;
    return;
  }
}

}  // namespace

void read_gaussian_details(const LogText& log, Species& sp) {
  const std::vector<std::string_view>& lines = log.lines;
  const std::size_t n = lines.size();

  // The frequency job's zero-point correction line closes what belongs to the
  // frequency geometry: its SCF energy and its point group come before it.
  std::size_t zpe_at = n;
  for (std::size_t i = 0; i < n; ++i)
    if (lines[i].starts_with(" Zero-point correction=")) {
      zpe_at = i;
      sp.zpe = number_after(lines[i], "=");
      break;
    }

  if (zpe_at < n) read_printed_moments(lines, zpe_at, sp);

  std::optional<double> scf, post_scf;
  std::string first_group;
  std::string freq_archive, last_archive;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view line = lines[i];
    // Every line of interest starts with a blank and a telling character:
    // most lines are passed over after one comparison.
    if (line.size() < 4 || line[0] != ' ') continue;
    switch (line[1]) {
      case 'G':
        if (sp.version.empty() && is_banner(line)) sp.version = version_of(line);
        break;
      case '#':
        if (sp.route.empty() && i > 0 && lines[i - 1].starts_with(" --")) {
          // The route wraps onto the lines up to the next dash line.
          std::string route(line.substr(1));
          for (std::size_t k = i + 1; k < n && !lines[k].starts_with(" --"); ++k) route += after_first(lines[k]);
          sp.route = route;
        }
        break;
      case 'S':
        if (i < zpe_at && line.starts_with(" SCF Done:")) {
          scf = number_after(line, "=");
          post_scf.reset();
        }
        break;
      case 'E':
        if (i >= zpe_at || !line.starts_with(" E2")) break;
        if (line[3] == '(') {
          // Double hybrids: the total comes after the second-order correction.
          const std::size_t e = line.find(" E(", 4);
          if (e != std::string_view::npos) post_scf = number_after(line.substr(e), "=");
        } else if (const std::size_t e = line.find("EUMP2"); e != std::string_view::npos) {
          // MP2: " E2 =  -0.32D+00 EUMP2 =  -0.78D+02", or without the blanks.
          std::string_view rest = line.substr(e + 5);
          rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(" =")));
          post_scf = parse_real(first_word(rest));
        }
        break;
      case 'F':
        if (line.starts_with(" Full point group")) {
          const std::string g(first_word(line.substr(17)));
          if (first_group.empty()) first_group = g;
          if (i < zpe_at) sp.point_group = g;
        }
        break;
      case '1':
        if (line.starts_with(" 1\\1\\")) {
          // An archive entry runs on to its closing "\@".
          std::string entry;
          for (std::size_t k = i; k < n; ++k) {
            const std::size_t from = entry.empty() ? 0 : entry.size() - 1;
            entry += after_first(lines[k]);
            if (entry.find("\\@", from) != std::string::npos) break;
          }
          const std::vector<std::string> f = archive_fields(entry);
          if (f.size() > 5) {
            if (f[3] == "Freq") freq_archive = entry;
            last_archive = entry;
          }
        }
        break;
      default:
        break;
    }
    // " CBS-QB3 (0 K)=", " G4(0 K)=", " W1BD (0 K)=", " ROCBS-QB3 (0 K)=" ...
    if (line[1] == 'C' || line[1] == 'G' || line[1] == 'W' || line[1] == 'R') {
      const std::size_t at = line.substr(0, 32).find("(0 K)=");
      if (at == std::string_view::npos) continue;
      const std::string_view method = trim(line.substr(0, at));
      const std::optional<double> e0 = parse_real(first_word(line.substr(at + 6)));
      if (!method.empty() && method.find(' ') == std::string_view::npos && e0)
        sp.composite.push_back({std::string(method), *e0});
    }
  }
  if (sp.point_group.empty()) sp.point_group = first_group;
  try {
    sp.modes = read_gaussian_modes(lines, log.file);
  } catch (const InputError& e) {
    // The batch never needs the modes: a block it cannot read leaves none, and
    // the check says why.
    sp.modes_unread = e.what();
  }
  if (!sp.modes.empty()) read_modes_frame(log, sp);
  if (post_scf)
    sp.eelec = post_scf;
  else if (scf)
    sp.eelec = scf;

  const std::string& archive = freq_archive.empty() ? last_archive : freq_archive;
  if (!archive.empty()) {
    const std::vector<std::string> f = archive_fields(archive);
    if (!f[4].empty()) sp.level = method_of(f[4]) + (f[5].empty() ? "" : "/" + f[5]);
  }
}

}  // namespace x2q
