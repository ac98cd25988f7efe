// The template writer's reading of .therm copies: a fixed configuration with a
// well, a product and a transition state, each of whose .therm copies is the
// input. Every run ends in a result or a clean failure; a template is written
// whole (its last line in place) or not at all, an earlier one then left as it
// was, and no temporary file stays behind.
#include <filesystem>
#include <string>

#include "fuzzsupport.hpp"
#include "textio/text_file.hpp"
#include "writers/writequindaroldat.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCfg =
    " KCAL\r\n           1\r\n 298\r\n BAR \r\n           1\r\n 1\r\n 10    400     900     50000\r\n"
    "           1   w1.log   WELL\r\n           2   p1.log   PROD\r\n           3   t1.log   TS\r\n";
constexpr const char* kEarlier = "an earlier template\r\n";
constexpr const char* kLast = "  This is only a template, you have to check and insert the right numbers !!\r\n\r\n";

std::string read_all(const char* name) {
  x2q::TextFile f(name, x2q::OpenMode::MustExist);
  std::string all, line;
  while (f.try_read_line(line) == x2q::Outcome::Done) all += line + "\r\n";
  f.close();
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  x2qfuzz::write_file("sorvantelic.cfg", kCfg);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view therm = x2qfuzz::as_text(data, size);
  for (const char* b : {"w1.therm", "p1.therm", "t1.therm"}) x2qfuzz::write_file(b, therm);
  x2qfuzz::write_file("quindarol.dat", kEarlier);
  std::error_code ec;
  fs::remove("quindarol.dat~", ec);
  bool written = false;
  x2qfuzz::clean_run([&] {
    x2q::writequindaroldat([] { return std::int64_t{1234567}; });
    written = true;
  });
  const std::string dat = read_all("quindarol.dat");
  if (written) {
    if (dat.size() < std::string(kLast).size() ||
        dat.compare(dat.size() - std::string(kLast).size(), std::string::npos, kLast) != 0)
      x2qfuzz::broken("a template without its closing lines");
    if (!fs::exists("quindarol.dat~")) x2qfuzz::broken("the earlier template was not kept");
  } else if (dat != kEarlier) {
    x2qfuzz::broken("a failed template replaced the earlier one");
  }
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename().string().find(".x2q-") != std::string::npos) x2qfuzz::broken("a temporary file is left");
  return 0;
}
