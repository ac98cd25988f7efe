#include "config/header_lists.hpp"

#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

std::int32_t count_list_values(std::string_view list) {
  std::int32_t n = 0;
  bool in_word = false;
  for (char c : list) {
    const bool sep = c == ' ' || c == '\t' || c == ',';
    if (!sep && !in_word) ++n;
    in_word = !sep;
  }
  return n;
}

std::string short_list(std::string_view what, std::int32_t count, std::string_view list) {
  const std::int32_t n = count_list_values(list);
  if (n >= count) return {};
  return std::to_string(count) + " " + std::string(what) + " expected, " +
         (n == 0 ? std::string("none") : std::to_string(n)) + " given";
}

namespace {

constexpr std::string_view kEmptyGrain = "the grain line is empty (Egrain, Imax1, Isize, Emax2 expected)";

// One list against its count: `line` the list's line, `count_line` its count's.
void check_list(const std::string& cfg, std::string_view what, std::int32_t count, long count_line,
                const std::string& list, long line) {
  std::string text(trimmed(list));
  text.erase(0, text.find_first_not_of(" \t"));
  if (const std::string lack = short_list(what, count, list); !lack.empty())
    throw Stop{std::nullopt, cfg + " line " + std::to_string(line) + ": " + lack + " (the count on line " +
                                 std::to_string(count_line) + "): '" + text +
                                 "'; the companions would fail on every species"};
  const std::int32_t n = count_list_values(list);
  if (n > count)
    note(cfg + " line " + std::to_string(line) + ": " + std::to_string(n) + " " + std::string(what) + " where line " +
         std::to_string(count_line) + " says " + std::to_string(count) + ": the first " + std::to_string(count) +
         " are used");
}

}  // namespace

void check_header_lists(const RunSettings& batch, const RunSettings& tmpl, const std::string& cfg) {
  // Only values the readers could take are compared (others fail where they are read).
  if (!batch.unreadable[1])
    check_list(cfg, "temperatures", batch.ntemp, batch.taken_from[1], batch.templist, batch.taken_from[2]);
  if (!tmpl.unreadable[4])
    check_list(cfg, "pressures", tmpl.npress, tmpl.taken_from[4], tmpl.presslist, tmpl.taken_from[5]);
  if (count_list_values(batch.grainline) == 0)
    throw Stop{std::nullopt, cfg + " line " + std::to_string(batch.taken_from[6]) + ": " + std::string(kEmptyGrain) +
                                 "; the companions would fail on every species"};
}

}  // namespace x2q
