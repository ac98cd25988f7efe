#include "writers/writequindaroldat.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chem/units.hpp"
#include "companions/replace_file.hpp"
#include "config/read_cfg.hpp"
#include "config/structure_type.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"
#include "textio/text_file.hpp"
#include "writers/therm_lines.hpp"

namespace x2q {

namespace {

struct TemplateRow {
  std::string base;  // the file name less its last four characters
  std::string type = blanks(4);
  double energy = 0;  // relative energy, in eunit
  std::int32_t symnum = 0;
  std::int32_t mult = 0;
  double rotor = 0;  // the value on the last line of the frequency-and-rotor block
};

std::string quoted_name(const TemplateRow& row) { return "  '" + std::string(trimmed(row.base)) + "'"; }

// A quoted name cut to 10 columns would lose its closing mark and leave an
// unterminated quote; a long name keeps 7 characters and both marks instead.
std::string quoted_name10(const TemplateRow& row) {
  const std::string q = quoted_name(row);
  if (q.size() <= 10) return q;
  return " '" + std::string(trimmed(row.base)).substr(0, 7) + "'";
}

// Well and product names cut to seven characters may come out alike, and the
// template would not tell those species apart.
void warn_cut_names(const std::vector<TemplateRow>& rows) {
  std::map<std::string, std::vector<std::string>> by_name;
  for (const TemplateRow& row : rows) {
    const StructureType kind = structure_type(row.type);
    if (kind != StructureType::Well && kind != StructureType::Prod) continue;
    std::vector<std::string>& bases = by_name[quoted_name10(row)];
    const std::string base(trimmed(row.base));
    if (std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
  }
  for (const auto& [name, bases] : by_name) {
    if (bases.size() < 2) continue;
    std::string list;
    for (const std::string& b : bases) list += (list.empty() ? "" : ", ") + b;
    warn("quindarol.dat: the well and product names " + list + " are all cut to " + name.substr(name.find('\'')) +
         " in the template; rename the files or edit the names there");
  }
}

void read_therm_file(const std::string& file, TemplateRow& row) {
  TextFile copy(file, OpenMode::MustExist);
  std::string word = blanks(72);
  std::string word2 = blanks(72);
  for (int i = 1; i < therm::kSpeciesLine; ++i) copy.read_free({});
  // The species line is "none", the base name and the energy. The energy is
  // taken as the last item, so that a base name holding a blank, comma or
  // semicolon is not mistaken for it.
  std::string line;
  copy.read_line(line);
  const std::string_view text = trimmed(line);
  const std::size_t cut = text.find_last_of(" \t");
  const std::string_view last = cut == std::string_view::npos ? text : text.substr(cut + 1);
  if (!text.starts_with("none") || cut == std::string_view::npos || read_free_text(last, {row.energy}) != Outcome::Done)
    throw IoFailure(copy.name(), "no relative energy on line " + std::to_string(therm::kSpeciesLine) + " of '" +
                                     copy.name() + "': " + line);
  for (int i = therm::kSpeciesLine + 1; i < therm::kSymmetryLine; ++i) copy.read_free({});
  // The symmetry number, then the optical isomers and the number of electronic levels.
  double isomers = 1, nlevels = 1;
  copy.read_free({row.symnum, isomers, nlevels});
  static_assert(therm::kElectronicLine == therm::kSymmetryLine + 1 &&
                therm::kBlockCountLine == therm::kElectronicLine + 1);
  // The ground level's degeneracy is the multiplicity, unless the line says
  // otherwise after it (tabulated levels).
  copy.read_line(line);
  if (read_free_text(line, {word, row.mult}) != Outcome::Done)
    throw IoFailure(copy.name(), "no electronic ground level on line " + std::to_string(therm::kElectronicLine) +
                                     " of '" + copy.name() + "': " + line);
  const std::string_view mark = trimmed(therm::kMultiplicityComment);
  if (const std::size_t at = line.find(mark); at != std::string::npos) {
    std::int32_t mult = 0;
    if (read_free_text(std::string_view(line).substr(at + mark.size()), {mult}) == Outcome::Done) row.mult = mult;
  }
  // The other levels, energy and degeneracy each, over as many lines as they take.
  for (long i = 1; i < static_cast<long>(nlevels); ++i) {
    double energy = 0, degeneracy = 0;
    copy.read_free({energy, degeneracy});
  }
  std::int32_t nblock = 0;
  copy.read_free({nblock});
  if (nblock >= 1) {
    for (std::int32_t i = 1; i < nblock; ++i) copy.read_free({});
    copy.read_free({word, word2, row.rotor});
  } else {
    row.rotor = 0;  // an atom: no frequency, no rotor
  }
  copy.close();
}

// The .therm copies are made under the name prefix as it stands.
void read_therm(TemplateRow& row) { read_therm_file(row.base + ".therm", row); }

}  // namespace

std::string therm_unreadable(const std::string& file) {
  TemplateRow row;
  try {
    read_therm_file(file, row);
  } catch (const IoFailure& f) {
    return f.what();
  }
  return {};
}

std::int64_t clock_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int32_t parkmiller(std::int64_t s) {
  const std::int64_t seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(s));
  std::int64_t r = (16807 * seed) % 2147483647;
  if (r < 0) r += 2147483647;
  return static_cast<std::int32_t>(r);
}

namespace {

void write_template(TextFile& cfg, TextFile& dat, const std::function<std::int64_t()>& clock) {
  const RunSettings h = read_cfg_header(cfg, HeaderReader::Template);
  for (int line : {1, 4, 5}) h.need(line);
  std::string eunit = h.eunit;
  std::string punit = h.punit;
  const std::string& presslist = h.presslist;
  const std::string& grainline = h.grainline;
  const std::int32_t npress = h.npress;
  // The batch has checked the units; here they only take their upper-case form.
  if (const auto u = energy_unit(eunit)) eunit = *u;
  if (const auto u = pressure_unit(punit)) punit = *u;

  dat.write_free({std::string(" Quindarol.dat auto-generated.  ")});
  dat.write_free({std::string(trimmed(grainline)), std::string("   "), parkmiller(clock())});
  dat.write_free({std::string("'"), punit, std::string("'  '"), eunit, std::string("'  'AMUA'")});
  dat.write_free({std::string("298   298      !   <-  translational and initial vibrational temperatures.")});
  dat.write_layout("(I3)", {npress});
  dat.write_free({presslist});

  std::vector<TemplateRow> rows;
  std::int32_t nwell = 0, nprod = 0, nts = 0;
  // An entry that cannot be read ends the list, as the end of the file does;
  // kept across entries, an empty value keeps what the entry held.
  CfgEntry e;
  while (try_read_cfg_entry(cfg, e) == Outcome::Done) {
    TemplateRow row;
    row.type = e.type;
    row.base = base_name(e.name);
    const std::string& type = e.type;
    const std::string& name = e.name;
    const StructureType kind = structure_type(row.type);
    if (kind == StructureType::Well) {
      ++nwell;
    } else if (kind == StructureType::Prod) {
      ++nprod;
    } else if (kind == StructureType::TS) {
      ++nts;
    } else {
      TextFile& out = TextFile::console_out();
      out.write_free({std::string("Error in "), std::string(trimmed(row.base))});
      out.write_free({std::string("Type of structure not recognized.")});
      out.write_free({std::string("Check your sorvantelic.cfg file.")});
      const long line = cfg.line_number();
      cfg.close();
      throw Stop{"STOP", cfg.name() + " line " + std::to_string(line) + ": unknown structure type '" +
                             std::string(trimmed(type)) + "' of '" + std::string(trimmed(name)) +
                             "' (WELL, TS or PROD, in upper case)"};
    }
    rows.push_back(std::move(row));
  }
  cfg.close();
  // The running number of the well and product lines has two columns.
  if (nwell + nprod > kMaxNumbered) {
    const std::string text = "More than " + std::to_string(kMaxNumbered) + " wells and products (" +
                             std::to_string(nwell + nprod) + "): the template numbers them in two columns.";
    TextFile::console_out().write_free({text});
    throw Stop{"STOP", cfg.name() + ": " + std::to_string(nwell) + " wells and " + std::to_string(nprod) +
                           " products; the template holds at most " + std::to_string(kMaxNumbered)};
  }
  dat.write_layout("(I3,A2,I3)", {nwell, std::string("  "), nprod});
  warn_cut_names(rows);

  for (auto& row : rows) read_therm(row);

  static const Layout well_line("(T1,I2,T3,A10,T23,F12.4,F10.4,T47,I2,I3,A5)");
  static const Layout prod_line("(T1,I2,T3,A10,T23,1x,F12.4)");
  static const Layout numbered("(I3,A87)");
  static const Layout ts_line("(A,A,\" \",F8.3,I3,I3,A)");
  std::int32_t running = 0;
  for (const auto& row : rows)
    if (structure_type(row.type) == StructureType::Well)
      dat.write_layout(well_line, {++running, quoted_name10(row), row.energy, row.rotor, row.symnum, row.mult,
                                   std::string("  1  ")});
  for (const auto& row : rows)
    if (structure_type(row.type) == StructureType::Prod)
      dat.write_layout(prod_line, {++running, quoted_name10(row), row.energy});

  dat.write_free(
      {std::string("3.74   82.    28.0     42.                                      !  <- "
                   "Check this line    ! N2 Collider ")});
  for (std::int32_t k = 1; k <= nwell; ++k) {
    dat.write_layout(numbered, {k, std::string("4.8   270.   1   175.   0.0  0.0  0.0  0.0  0.0  "
                                               "0.0  0.0   !  <- Check these numbers")});
    dat.write_free({std::string("LJ")});
  }
  dat.write_layout(numbered, {nts, std::string(46, ' ') + "!  <- Check this  number "});
  for (const auto& row : rows)
    if (structure_type(row.type) == StructureType::TS)
      dat.write_layout(ts_line, {std::string("X  Y"), quoted_name(row), row.rotor, row.symnum, row.mult,
                                 std::string("  1  1.0e+16  Del-E 'rev' 'NOTUN' 'FAST' 'cent2' 'sum'  "
                                             "! <- Insert indexes and del-E")});

  dat.write_free(
      {std::string("1000  'COLL' 1000     'CHEMACT'   X   Y   0.                    !  <- "
                   "Check this line ")});
  dat.write_free({});
  dat.write_free({});
  dat.write_free({std::string(" This is only a template, you have to check and insert the right numbers !!")});
  dat.write_free({});
}

}  // namespace

void writequindaroldat(const std::function<std::int64_t()>& clock) {
  // Written beside the template and moved into place only when whole: a stop
  // on the way leaves an earlier quindarol.dat as it was.
  static const std::string kDat = "quindarol.dat";
  const std::string temp = make_temporary_beside(kDat);
  std::error_code ec;
  try {
    TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
    TextFile dat(temp, OpenMode::CreateOrReplace);
    write_template(cfg, dat, clock);
    dat.close();
  } catch (Stop& stop) {
    std::filesystem::remove(temp, ec);
    stop.detail += stop.detail.empty() ? "no template was written" : "; no template was written";
    throw;
  } catch (const IoFailure& f) {
    std::filesystem::remove(temp, ec);
    const std::string file = f.file() == temp ? kDat : f.file();
    throw IoFailure(file, std::string(f.what()) + "; no template was written");
  } catch (...) {
    std::filesystem::remove(temp, ec);
    throw;
  }
  const std::string failed = commit_file(temp, kDat, true);
  if (!failed.empty()) throw IoFailure(kDat, failed);
}

}  // namespace x2q
