#include "config/writecfg.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "textio/fixedtext.hpp"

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

}  // namespace

void writecfg(TextFile& in, TextFile& out) {
  std::unique_ptr<TextFile> cfg = TextFile::try_open(kCfg, OpenMode::MustNotExist);
  if (cfg) {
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
    say(out, " Energy unit : (KCAL / KJOU / CM-1)");
    in.read_free({eunit});
    say(out, " Number of temperatures: ");
    in.read_free({ntemp});
    out.write_free({std::string(" List of "), ntemp, std::string(" temperatures (use space to separate) :")});
    in.read_layout(whole, {templist});
    say(out, " Pressure units : (TOR / ATM / BAR / MCC) ");
    in.read_free({punit});
    if (text_equal(punit, "TOR")) {
      say(out, "   (Note: BAR will be used instead of TOR in the");
      say(out, "          vimbre.dat data file.)");
    }
    say(out, " Number of pressures: ");
    in.read_free({npress});
    out.write_free({std::string(" List of "), npress, std::string(" pressures (use space to separate) :")});
    in.read_layout(whole, {presslist});
    say(out, " Energy Grain, Imax1, Isize, Emax2 (separated by spaces):");
    say(out, " (Recommended:  10  400  900  50000)");
    in.read_layout(whole, {grainline});
  }

  // The old file is replaced only now, so it keeps its content until the
  // header is written.
  if (!cfg) cfg = std::make_unique<TextFile>(kCfg, OpenMode::CreateOrReplace);
  cfg->write_free({eunit});
  cfg->write_free({ntemp});
  cfg->write_free({templist});
  cfg->write_free({punit});
  cfg->write_free({npress});
  cfg->write_free({presslist});
  cfg->write_free({grainline});

  for (std::int32_t entry = 1;; ++entry) {
    say(out, "full name of Gaussian output file (type 0 to finish):");
    std::string name = blanks(kNameRoom);
    in.read_free({name});
    if (trimmed(name) == "0") break;
    say(out, "Type of structure : (PROD, TS, WELL)");
    std::string type = blanks(kNameRoom);
    in.read_free({type});
    cfg->write_free({entry, std::string("  "), std::string(trimmed(name)), std::string("   "),
                     std::string(trimmed(type))});
  }
  cfg->close();
}

}  // namespace x2q
