#include "cli/options.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "analysis/network/network.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

namespace {

struct OptionEntry {
  std::vector<std::string_view> words;  // "--name" forms and short aliases
  const char* value;                    // name of its value in the help ("" when it takes none)
  const char* help;
  std::function<void(RunOptions&, std::string_view value, std::string_view word)> apply;
};

// A plain decimal number: digits with at most one point, and an exponent
// (no sign, no hexadecimal, no "inf" or "nan", which strtod would also take).
bool plain_decimal(const std::string& text) {
  std::size_t i = 0, digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));) ++i, ++digits;
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t at = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == at) return false;
  }
  return i == text.size();
}

double positive_seconds(std::string_view value, std::string_view word) {
  const std::string text(value);
  char* end = nullptr;
  const double s = std::strtod(text.c_str(), &end);
  if (!plain_decimal(text) || end != text.c_str() + text.size() || !std::isfinite(s) || !(s > 0))
    throw OptionError("option " + std::string(word) + " needs a positive number of seconds, not '" + text + "'");
  return s;
}

// Whether `v` is `yes`; anything but `yes` or `no` is an error naming the option.
bool either(std::string_view v, std::string_view w, std::string_view yes, std::string_view no) {
  if (v != yes && v != no)
    throw OptionError("option " + std::string(w) + " takes " + std::string(yes) + " or " + std::string(no) + ", not '" +
                      std::string(v) + "'");
  return v == yes;
}

const std::vector<OptionEntry>& table() {
  static const std::vector<OptionEntry> t = {
      {{"-h", "--help"}, "", "this text", [](RunOptions& o, std::string_view, std::string_view) { o.help = true; }},
      {{"--version"}, "", "the version", [](RunOptions& o, std::string_view, std::string_view) { o.version = true; }},
      {{"--companion-timeout"},
       "SECONDS",
       "end a companion program that runs longer than SECONDS, with a warning (default: no limit)",
       [](RunOptions& o, std::string_view v, std::string_view w) { o.run.companion_timeout = positive_seconds(v, w); }},
      {{"--no-lock"},
       "",
       "take no lock on the folders the run writes into, for a file system that cannot lock them (see that no "
       "other run uses them meanwhile); without it such a run stops",
       [](RunOptions& o, std::string_view, std::string_view) { o.run.lock_folders = false; }},
      {{"--check"},
       "",
       "read the species (those named, else those of sorvantelic.cfg) and report what each output says, what its "
       "geometry says (symmetry, chirality, internal rotors) and what looks wrong; writes no file, runs no companion",
       [](RunOptions& o, std::string_view, std::string_view) { o.check = true; }},
      {{"--json"},
       "",
       "with --check: the report as JSON",
       [](RunOptions& o, std::string_view, std::string_view) { o.json = true; }},
      {{"--symmetry"},
       "WHERE",
       "geometry: take the rotational symmetry number and the optical-isomer count from the geometry instead of "
       "the program's output (.therm and the template); output: as printed (the default)",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         o.run.symmetry_from_geometry = either(v, w, "geometry", "output");
       }},
      {{"--energy"},
       "WHICH",
       "composite: where a log holds a composite method's 0 K energy (CBS-QB3, G4, ...), use it instead of the "
       "E+ZPE line; ezpe: the E+ZPE line (the default)",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         o.run.composite_energy = either(v, w, "composite", "ezpe");
       }},
      {{"--rotors"},
       "HOW",
       "free: in a run, each internal rotor whose torsion is clearly one normal mode becomes a one-dimensional "
       "free rotor line (reduced moment, the rotor's symmetry number, dimension 1) in place of that vibration in "
       ".vibs and .therm; auto: per rotor, the vibration or the free rotor, whichever gives S and Cp closer to the "
       "hindered rotor (from --scan, else the barrier estimated from the frequency); a note for each (default: "
       "neither)",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         if (v != "free" && v != "auto")
           throw OptionError("option " + std::string(w) + " takes free or auto, not '" + std::string(v) + "'");
         o.run.rotors = v == "free" ? RotorTreatment::Free : RotorTreatment::Auto;
       }},
      {{"--channel"},
       "TS=A+B:C+D",
       "with --check or in a run: the transition state TS joins the species A and B on one side and C and D on the "
       "other (base names; one species or several joined by +), in place of what its geometry gives; repeatable",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         try {
           (void)parse_stated_channel(std::string(v));
         } catch (const std::invalid_argument& e) {
           throw OptionError("option " + std::string(w) + ": " + e.what());
         }
         o.channels.emplace_back(v);
       }},
      {{"--diagram"},
       "FILE.svg",
       "with --check or in a batch run: write an energy diagram of the network (channels, transition states, "
       "barriers) to FILE.svg",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         if (len_trim(v) == 0) throw OptionError("option " + std::string(w) + " needs a file name");
         o.diagram = std::string(v);
       }},
      {{"--electronic"},
       "WHICH",
       "table: for the atoms and radicals of the electronic-levels table (O, C, F, Cl, OH, NO, ...), every "
       "tabulated level and its degeneracy on the .therm copy; multiplicity: the ground level alone, of degeneracy "
       "the multiplicity (the default)",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         o.run.electronic_table = either(v, w, "table", "multiplicity");
       }},
      {{"--scale"},
       "auto|FACTOR",
       "scale the harmonic frequencies and the zero-point energy (E+ZPE becomes E(elec) + s ZPE; a composite "
       "energy is never scaled): auto takes the published factors of the output's level of theory (an unknown "
       "level is a warning and no scaling), FACTOR is one factor for both",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         if (v == "auto") {
           o.run.scale = ScaleChoice{true, 1.0};
           return;
         }
         const std::string text(v);
         char* end = nullptr;
         const double f = std::strtod(text.c_str(), &end);
         if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(f) || !(f > 0) || f > 2)
           throw OptionError("option " + std::string(w) + " takes auto or a factor between 0 and 2, not '" + text +
                             "'");
         o.run.scale = ScaleChoice{false, f};
       }},
      {{"--energy-from"},
       "PATTERN",
       "the electronic energy from a second output named from each entry's own: {dir} its folder, {stem} its "
       "name less the extension ({stem}_sp.out, {dir}/sp.out); its final energy (the last, highest method) plus "
       "the frequency job's ZPE (scaled with --scale) becomes E+ZPE. The geometries are compared after alignment "
       "(a note past 0.01 A RMSD, a stop past 0.1 A); multiplicities and formulas must agree",
       [](RunOptions& o, std::string_view v, std::string_view w) {
         if (v.find("{stem}") == std::string_view::npos && v.find("{dir}") == std::string_view::npos)
           throw OptionError("option " + std::string(w) + " needs {stem} or {dir} in its pattern, not '" +
                             std::string(v) + "'");
         o.run.energy_from = std::string(v);
       }},
      {{"--from-copies"},
       "",
       "run kortal and vimbre again on each species' .vibs and .therm copies as they stand (edits included) "
       "instead of rebuilding them from the logs, and write the template from those copies",
       [](RunOptions& o, std::string_view, std::string_view) { o.run.from_copies = true; }},
  };
  return t;
}

// A help text in lines of at most 78 columns, indented by six.
std::string wrapped(std::string_view text) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    if (!line.empty() && 6 + line.size() + 1 + word.size() > 78) {
      out += "      " + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    at = end + 1;
  }
  if (!line.empty()) out += "      " + line + "\n";
  return out;
}

}  // namespace

RunOptions parse_options(const std::vector<std::string_view>& args) {
  RunOptions o;
  bool files_begun = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!files_begun && a == "--") {
      files_begun = true;
      continue;
    }
    if (a == "--scan" || a.starts_with("--scan=")) {
      std::string_view value;
      if (a.starts_with("--scan=")) {
        value = a.substr(7);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        throw OptionError("option --scan needs a value (FILE)");
      }
      if (len_trim(value) == 0) throw OptionError("option --scan needs a file name");
      if (o.files.empty()) {
        // Before the files: a run's ENTRY=SCANFILE.
        const std::size_t eq = value.find('=');
        if (eq == std::string_view::npos)
          throw OptionError("--scan names the scan of the file before it, and there is none");
        if (eq == 0 || eq + 1 == value.size())
          throw OptionError("option --scan before the files takes ENTRY=SCANFILE, not '" + std::string(value) + "'");
        o.run.scans[std::string(value.substr(0, eq))] = std::string(value.substr(eq + 1));
      } else {
        o.scans[o.files.size() - 1] = std::string(value);
      }
      continue;
    }
    if (files_begun || a.size() < 2 || a[0] != '-') {
      files_begun = files_begun || len_trim(a) > 0;
      if (len_trim(a) > 0) o.files.emplace_back(a);
      continue;
    }
    const std::size_t eq = a.find('=');
    const std::string_view word = a.substr(0, eq);
    const OptionEntry* entry = nullptr;
    for (const OptionEntry& s : table())
      for (std::string_view w : s.words)
        if (w == word) entry = &s;
    if (!entry) throw OptionError("unknown option '" + std::string(a) + "' (see --help)");
    std::string_view value;
    if (*entry->value) {
      if (eq != std::string_view::npos) {
        value = a.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        throw OptionError("option " + std::string(word) + " needs a value (" + entry->value + ")");
      }
    } else if (eq != std::string_view::npos) {
      throw OptionError("option " + std::string(word) + " takes no value: '" + std::string(a) + "'");
    }
    entry->apply(o, value, word);
  }
  if (o.json && !o.check) throw OptionError("--json goes with --check");
  // A rerun on the copies reads no log: the choices that act on what a log gives have nothing to act on.
  if (o.run.from_copies && (o.check || o.run.symmetry_from_geometry || o.run.composite_energy ||
                            o.run.electronic_table || o.run.scale || !o.run.energy_from.empty()))
    throw OptionError(
        "--from-copies runs the copies as they stand: it goes with no --check, --symmetry, --energy, --electronic, "
        "--scale or --energy-from");
  if (!o.run.energy_from.empty() && o.run.composite_energy)
    throw OptionError("--energy-from and --energy=composite both set the energy: give one");
  if (!o.scans.empty() && !o.check) throw OptionError("--scan goes with --check");
  if (!o.run.scans.empty() && o.check)
    throw OptionError("--check takes its scan after the file it belongs to: FILE --scan SCAN");
  if (!o.run.scans.empty() && o.run.rotors == RotorTreatment::None)
    throw OptionError("--scan ENTRY=SCANFILE goes with --rotors");
  if ((!o.channels.empty() || !o.diagram.empty()) && !o.check && !o.files.empty())
    throw OptionError("--channel and --diagram go with --check or with a batch run (no file named)");
  return o;
}

std::string options_help() {
  std::string s;
  for (const OptionEntry& entry : table()) {
    std::string words;
    for (std::string_view w : entry.words) {
      if (!words.empty()) words += ", ";
      words += std::string(w);
      if (*entry.value && w.starts_with("--")) words += "=" + std::string(entry.value);
    }
    s += "  " + words + "\n" + wrapped(entry.help);
  }
  s += "  FILE --scan=SCAN\n" + wrapped("with --check: SCAN is a one-dimensional dihedral scan of the species of FILE");
  s += "  --scan=ENTRY=SCANFILE\n" +
       wrapped(
           "before the files, in a run with --rotors (repeatable): SCANFILE is a one-dimensional dihedral scan of "
           "the entry whose file name is ENTRY, as the configuration writes it; --rotors=auto takes its "
           "hindered rotor");
  return s;
}

}  // namespace x2q
