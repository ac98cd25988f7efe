#include "config/writecfg.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chem/units.hpp"
#include "companions/host_command.hpp"
#include "companions/replace_file.hpp"
#include "config/structure_type.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

namespace {

constexpr const char* kCfg = "sorvantelic.cfg";

bool is_one_of(const std::string& answer, const std::array<const char*, 5>& words) {
  for (const char* w : words)
    if (text_equal(answer, w)) return true;
  return false;
}

const std::array<const char*, 5> kYes = {"y", "Y", "Yes", "YES", "yes"};
const std::array<const char*, 5> kNo = {"n", "N", "No", "NO", "no"};

std::string answer3(TextFile& in) {
  std::string a = blanks(3);
  in.read_free({a});
  return a;
}

void say(TextFile& out, std::string_view text) { out.write_free({std::string(text)}); }

[[noreturn]] void end_of_answers(const TextFile& in) {
  throw IoFailure(in.name(),
                  "end of file reading '" + in.name() + "' (line " + std::to_string(in.line_number() + 1) + ")");
}

// A unit question, asked again until the answer is one of the accepted units.
std::string ask_unit(TextFile& in, TextFile& out, std::string_view prompt, std::string& unit,
                     std::optional<std::string> (*accept)(std::string_view)) {
  for (;;) {
    say(out, prompt);
    in.read_free({unit});
    if (const auto u = accept(unit)) return *u;
  }
}

// A count question, asked again until the answer is a whole number.
void ask_count(TextFile& in, TextFile& out, std::string_view prompt, std::int32_t& count) {
  for (;;) {
    say(out, prompt);
    const Outcome got = in.try_read_free({count});
    if (got == Outcome::Done) return;
    if (got == Outcome::EndOfFile) end_of_answers(in);
  }
}

// A name or type that a free-form read would stop at or change, or an empty
// one (which a read would pass over), goes in apostrophes, an apostrophe
// inside it doubled, so that the batch reads back what was typed.
std::string entry_word(std::string_view name) {
  if (!name.empty() && name.find_first_of(" \t,/;'\"") == std::string_view::npos) return std::string(name);
  std::string q = "'";
  for (char c : name) {
    if (c == '\'') q += '\'';
    q += c;
  }
  return q + "'";
}

void note_entry(std::string_view name, std::string_view type) {
  std::error_code ec;
  if (!std::filesystem::exists(std::string(name), ec))
    note("'" + std::string(name) + "' is not in this folder; the entry is written as typed");
  if (structure_type(fixed(type, 4)) == StructureType::Unknown)
    note("structure type '" + std::string(type) + "' of '" + std::string(name) +
         "' is not WELL, TS or PROD; the entry is written as typed, and the template will stop at it");
}

// The temporary file the dialogue writes; removed unless moved into place.
struct PendingFile {
  std::string name;
  bool done = false;
  ~PendingFile() {
    std::error_code ec;
    if (!done && !name.empty()) std::filesystem::remove(name, ec);
  }
};

}  // namespace

void writecfg(TextFile& in, TextFile& out) {
  // The configuration is written to a temporary file beside it and moved into
  // place only when the user types 0: an interrupted dialogue leaves an
  // existing file as it was and creates none.
  PendingFile pending;
  std::error_code ec;
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(kCfg, ec));
  if (!exists) {
    try {
      pending.name = make_temporary_beside(kCfg);
    } catch (const IoFailure&) {
      // Taken as "already exists": the open on overwriting names the failure.
    }
  }
  if (!pending.name.empty()) {
    say(out, "File sorvantelic.cfg not found ");
    say(out, "It will be created now...");
  } else {
    say(out, " sorvantelic.cfg file already exists.");
    for (;;) {
      say(out, " Do you want to overwrite ? (Y,N)");
      const std::string a = answer3(in);
      if (is_one_of(a, kNo)) return;
      // Only a clear yes may destroy a file that may have been edited by hand.
      if (is_one_of(a, kYes)) break;
    }
  }

  out.write_free({});
  say(out, "Do you want to use default value ? (Y/n)");
  say(out, "(Kcal/mol, 1 BAR, 298 K, Egrain=10, Emax2=50000");
  const std::string defaults = answer3(in);
  out.write_free({});

  std::string eunit = "KCAL";
  std::int32_t ntemp = 1;
  std::string templist = fixed("298", 72);
  std::string punit = "BAR ";
  std::int32_t npress = 1;
  std::string presslist = fixed("1", 72);
  std::string grainline = fixed("10    400     900     50000  ", 72);

  if (!is_one_of(defaults, kYes)) {
    static const Layout whole("(A72)");
    eunit = ask_unit(in, out, " Energy unit : (KCAL / KJOU / CM-1)", eunit, energy_unit);
    ask_count(in, out, " Number of temperatures: ", ntemp);
    out.write_free({std::string(" List of "), ntemp, std::string(" temperatures (use space to separate) :")});
    in.read_layout(whole, {templist});
    punit = ask_unit(in, out, " Pressure units : (TOR / ATM / BAR / MCC) ", punit, pressure_unit);
    if (text_equal(punit, "TOR")) {
      say(out, "   (Note: BAR will be used instead of TOR in the");
      say(out, "          vimbre.dat data file.)");
    }
    ask_count(in, out, " Number of pressures: ", npress);
    out.write_free({std::string(" List of "), npress, std::string(" pressures (use space to separate) :")});
    in.read_layout(whole, {presslist});
    say(out, " Energy Grain, Imax1, Isize, Emax2 (separated by spaces):");
    say(out, " (Recommended:  10  400  900  50000)");
    in.read_layout(whole, {grainline});
  }

  if (pending.name.empty()) pending.name = make_temporary_beside(kCfg);
  auto cfg = std::make_unique<TextFile>(pending.name, OpenMode::CreateOrReplace);
  cfg->write_free({eunit});
  cfg->write_free({ntemp});
  cfg->write_free({templist});
  cfg->write_free({punit});
  cfg->write_free({npress});
  cfg->write_free({presslist});
  cfg->write_free({grainline});

  // Kept across entries: an empty answer keeps what the variable held.
  std::string name = blanks(kNameRoom);
  std::string type = blanks(kNameRoom);
  for (std::int32_t entry = 1;; ++entry) {
    say(out, "full name of Gaussian output file (type 0 to finish):");
    in.read_free({name});
    if (trimmed(name) == "0") break;
    say(out, "Type of structure : (PROD, TS, WELL)");
    in.read_free({type});
    note_entry(trimmed(name), trimmed(type));
    cfg->write_free(
        {entry, std::string("  "), entry_word(trimmed(name)), std::string("   "), entry_word(trimmed(type))});
  }
  cfg->close();
  // The replaced configuration is kept as sorvantelic.cfg~ when its bytes differ.
  const std::string failed = commit_file(pending.name, kCfg, true);
  pending.done = true;
  if (!failed.empty()) throw IoFailure(kCfg, failed);
}

}  // namespace x2q
