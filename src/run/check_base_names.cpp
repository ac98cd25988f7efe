#include "run/check_base_names.hpp"

#include <cstdint>
#include <filesystem>
#include <map>

#include "run/file_context.hpp"
#include "textio/fixed_text.hpp"
#include "textio/line_of_file.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

struct Seen {
  std::string name;
  long line;
};

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

void check_base_names(const std::string& cfgfile) {
  TextFile cfg(cfgfile, OpenMode::MustExist);
  for (int i = 0; i < 7; ++i)
    if (cfg.try_read_free({}) != Outcome::Done) return;
  std::map<std::string, Seen> by_base;
  // Kept across entries: an empty value keeps what the variable held.
  std::int32_t index = 0;
  std::string raw = blanks(kNameRoom);
  std::string type = blanks(4);
  for (;;) {
    // An entry that cannot be read is the driver's to report, in its turn.
    if (cfg.try_read_free({index, raw, type}) != Outcome::Done) break;
    const std::string name(trimmed(raw));
    const long line = cfg.line_number();
    const auto [it, fresh] = by_base.emplace(base_name_trimmed(raw), Seen{name, line});
    if (fresh || same_file(it->second.name, name)) continue;
    cfg.close();
    const std::string base = it->first;
    TextFile::console_out().write_free({"Entries " + it->second.name + " and " + name + " give the same base name '" +
                                        base + "'; rename one of the files."});
    throw Stop{"STOP", cfgfile + " lines " + std::to_string(it->second.line) + " and " + std::to_string(line) + ": '" +
                           line_of_file(cfgfile, it->second.line) + "' and '" + line_of_file(cfgfile, line) +
                           "' give the same base name '" + base + "' for different files"};
  }
  cfg.close();
}

void check_base_names(const std::vector<std::string>& files) {
  std::map<std::string, std::string> by_base;
  for (const std::string& name : files) {
    const auto [it, fresh] = by_base.emplace(base_name_trimmed(name), name);
    if (fresh || same_file(it->second, name)) continue;
    throw Stop{std::nullopt, "'" + it->second + "' and '" + name + "' give the same base name '" + it->first +
                                 "' for different files, and their copies would replace each other; rename one of "
                                 "them (no file was processed)"};
  }
}

}  // namespace x2q
