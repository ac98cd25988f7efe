#pragma once
// Texts that many tests expect from a run or write into one: padding, lines,
// the progress line, the overwrite question, a default configuration header.
#include <algorithm>
#include <string>
#include <vector>

namespace x2qtest {

// `s` followed by blanks up to n characters.
inline std::string pad(const std::string& s, std::size_t n) {
  return s + std::string(n > s.size() ? n - s.size() : 0, ' ');
}

// Lines joined with LF after each (Gaussian's and the console's line end).
inline std::string lf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The lines of a text, each without its LF or CR LF.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    std::string l = text.substr(from, to - from);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
    from = to + 1;
  }
  return out;
}

// The blank-separated words of a line.
inline std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    w.push_back(line.substr(at, end - at));
    at = end;
  }
  return w;
}

// The converter's notes among the lines of its standard error.
inline std::vector<std::string> notes_of(const std::string& err) {
  std::vector<std::string> out;
  for (const std::string& l : lines_of(err))
    if (l.rfind("x2quindarol: note: ", 0) == 0) out.push_back(l);
  return out;
}

// Standard error of a batch up to its network summary (a batch with a
// transition state ends with one: a table and notes on what the TSs join).
inline std::string before_network(const std::string& err) {
  return err.substr(0, err.find("x2quindarol: the network ("));
}

// The batch's progress line for a base name, as the console shows it.
inline std::string progress(const std::string& base) {
  return "   Processing file  " + std::string(20 - std::min<std::size_t>(20, base.size()), ' ') + base.substr(0, 20) +
         "\n";
}

// The note a batch ends with, after its closing text: the rerun on the edited copies.
inline const std::string kRerunNote =
    "x2quindarol: note: to run kortal and vimbre again on the edited .vibs and .therm copies and rewrite the "
    "template: x2quindarol --from-copies\n";

// A batch's standard error without that closing note (which must be its last line).
inline std::string less_rerun_note(const std::string& err) {
  if (err.size() < kRerunNote.size() || err.compare(err.size() - kRerunNote.size(), kRerunNote.size(), kRerunNote))
    return err + "(no closing rerun note)";
  return err.substr(0, err.size() - kRerunNote.size());
}

// What a batch prints when sorvantelic.cfg exists and the user keeps it.
inline const std::string kKeepCfg = "  sorvantelic.cfg file already exists.\n  Do you want to overwrite ? (Y,N)\n";

// The seven header lines the set-up dialogue writes with its defaults.
inline std::vector<std::string> default_header() {
  return {" KCAL",
          "           1",
          " " + pad("298", 72),
          " BAR ",
          "           1",
          " " + pad("1", 72),
          " " + pad("10    400     900     50000", 72)};
}

}  // namespace x2qtest
