#include "driver/options.hpp"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "textio/fixedtext.hpp"

namespace x2q {

namespace {

// value must not be null, since its first character is what tells whether the option takes a
// value. apply is given the word as typed, so that its messages can name the alias used.
struct OptionEntry {
  std::vector<std::string_view> words;  // "--name" forms and short aliases
  const char* value;                    // name of its value in the help ("" when it takes none)
  const char* help;
  std::function<void(RunOptions&, std::string_view value, std::string_view word)> apply;
};

// The copy gives strtod the terminated string it needs. The number must reach the end of the text,
// so "10s" is refused, as are zero, negative values, infinity and NaN.
double positive_seconds(std::string_view value, std::string_view word) {
  const std::string text(value);
  char* end = nullptr;
  const double s = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(s) || !(s > 0))
    throw OptionError("option " + std::string(word) + " needs a positive number of seconds, not '" + text + "'");
  return s;
}

const std::vector<OptionEntry>& table() {
  static const std::vector<OptionEntry> t = {
      {{"-h", "--help"}, "", "this text", [](RunOptions& o, std::string_view, std::string_view) { o.help = true; }},
      {{"--version"}, "", "the version", [](RunOptions& o, std::string_view, std::string_view) { o.version = true; }},
      {{"--companion-timeout"},
       "SECONDS",
       "end a companion program that runs longer than SECONDS, with a warning (default: no limit)",
       [](RunOptions& o, std::string_view v, std::string_view w) { o.companion_timeout = positive_seconds(v, w); }},
  };
  return t;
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
    s += "  " + words + "\n      " + entry.help + "\n";
  }
  return s;
}

}  // namespace x2q
