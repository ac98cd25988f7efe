#include "config/writecfg.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chem/units.hpp"
#include "companions/host_command.hpp"
#include "companions/replace_file.hpp"
#include "config/header_lists.hpp"
#include "config/structure_type.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"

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

const Layout whole("(A72)");

// A list question, asked again while the list holds fewer values than its
// count; a longer list is kept (the companions take the first values).
void ask_list(TextFile& in, TextFile& out, const std::vector<Item>& prompt, std::string_view what, std::int32_t count,
              std::string& list) {
  for (;;) {
    out.write_free(prompt);
    in.read_layout(whole, {list});
    // As the batch reads it back: behind the line's leading blank, 71 characters survive.
    const std::string lack = short_list(what, count, std::string_view(list).substr(0, 71));
    if (lack.empty()) break;
    note(lack + ": type the list again");
  }
  if (const std::int32_t n = count_list_values(list); n > count)
    note(std::to_string(n) + " " + std::string(what) + " typed for " + std::to_string(count) + ": the first " +
         std::to_string(count) + " are used");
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

struct Entry {
  std::string name, type;
};

// After the last entry: the entries are shown, and one may be typed again by
// its number before the batch starts. Said on standard error, so the screen
// of a dialogue answered as before is what it was; the end of the answers
// starts the batch with the entries as they stand.
void review_entries(TextFile& in, std::vector<Entry>& entries) {
  if (entries.empty()) return;
  for (;;) {
    std::cerr << " The entries:\n";
    for (std::size_t k = 0; k < entries.size(); ++k)
      std::cerr << std::setw(4) << k + 1 << "  " << entries[k].name << "   " << entries[k].type << '\n';
    std::cerr << " Start the batch (Enter), or type the number of an entry to type it again:\n" << std::flush;
    std::string answer;
    if (in.try_read_line(answer) != Outcome::Done) return;
    std::string_view a = trimmed(answer);
    a.remove_prefix(std::min(a.size(), a.find_first_not_of(" \t")));
    if (a.empty() || a == "s" || a == "S" || a == "start" || is_one_of(std::string(a), kYes)) return;
    std::int32_t k = 0;
    if (read_free_text(a, {k}) != Outcome::Done || k < 1 || static_cast<std::size_t>(k) > entries.size()) {
      note("'" + std::string(a) + "' is no entry number (1 to " + std::to_string(entries.size()) + ")");
      continue;
    }
    std::string name = blanks(kNameRoom), type = blanks(kNameRoom);
    std::cerr << " full name of Gaussian output file (entry " << k << "):\n" << std::flush;
    if (in.try_read_free({name}) != Outcome::Done) return;
    std::cerr << " Type of structure : (PROD, TS, WELL)\n" << std::flush;
    if (in.try_read_free({type}) != Outcome::Done) return;
    note_entry(trimmed(name), trimmed(type));
    entries[static_cast<std::size_t>(k - 1)] = {std::string(trimmed(name)), std::string(trimmed(type))};
  }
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
    eunit = ask_unit(in, out, " Energy unit : (KCAL / KJOU / CM-1)", eunit, energy_unit);
    ask_count(in, out, " Number of temperatures: ", ntemp);
    ask_list(in, out, {std::string(" List of "), ntemp, std::string(" temperatures (use space to separate) :")},
             "temperatures", ntemp, templist);
    punit = ask_unit(in, out, " Pressure units : (TOR / ATM / BAR / MCC) ", punit, pressure_unit);
    if (text_equal(punit, "TOR")) {
      say(out, "   (Note: BAR will be used instead of TOR in the");
      say(out, "          vimbre.dat data file.)");
    }
    ask_count(in, out, " Number of pressures: ", npress);
    ask_list(in, out, {std::string(" List of "), npress, std::string(" pressures (use space to separate) :")},
             "pressures", npress, presslist);
    for (;;) {
      say(out, " Energy Grain, Imax1, Isize, Emax2 (separated by spaces):");
      say(out, " (Recommended:  10  400  900  50000)");
      in.read_layout(whole, {grainline});
      if (count_list_values(std::string_view(grainline).substr(0, 71)) > 0) break;
      note("the grain line is empty: type Egrain, Imax1, Isize and Emax2");
    }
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
  std::vector<Entry> entries;
  for (;;) {
    say(out, "full name of Gaussian output file (type 0 to finish):");
    in.read_free({name});
    if (trimmed(name) == "0") break;
    say(out, "Type of structure : (PROD, TS, WELL)");
    in.read_free({type});
    note_entry(trimmed(name), trimmed(type));
    entries.push_back({std::string(trimmed(name)), std::string(trimmed(type))});
  }
  review_entries(in, entries);
  for (std::size_t k = 0; k < entries.size(); ++k)
    cfg->write_free({static_cast<std::int32_t>(k + 1), std::string("  "), entry_word(entries[k].name),
                     std::string("   "), entry_word(entries[k].type)});
  cfg->close();
  // The replaced configuration is kept as sorvantelic.cfg~ when its bytes differ.
  const std::string failed = commit_file(pending.name, kCfg, true);
  pending.done = true;
  if (!failed.empty()) throw IoFailure(kCfg, failed);
}

}  // namespace x2q
