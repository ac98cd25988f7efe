#include "cli/options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace x2q;

namespace {
RunOptions parse(const std::vector<std::string>& args) {
  std::vector<std::string_view> v(args.begin(), args.end());
  return parse_options(v);
}
}  // namespace

TEST(Options, FilesAndOptions) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;
    double timeout;  // 0: none
    bool help;
  };
  const Case cases[] = {
      {{}, {}, 0, false},
      {{"   "}, {}, 0, false},  // a blank argument still means a batch
      {{"a.log", "b.log"}, {"a.log", "b.log"}, 0, false},
      {{"--companion-timeout=2.5", "a.log"}, {"a.log"}, 2.5, false},
      {{"--companion-timeout", "30", "a.log"}, {"a.log"}, 30, false},
      {{"--companion-timeout=.5", "--no-lock"}, {}, 0.5, false},
      {{"--companion-timeout=1e1"}, {}, 10, false},
      {{"-h"}, {}, 0, true},
      {{"a.log", "--help", "-x"}, {"a.log", "--help", "-x"}, 0, false},  // after a file, file names
      {{"--", "--odd.log"}, {"--odd.log"}, 0, false},
      {{"-", "b.log"}, {"-", "b.log"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    const RunOptions o = parse(c.args);
    EXPECT_EQ(o.files, c.files);
    EXPECT_EQ(o.help, c.help);
    EXPECT_EQ(o.run.companion_timeout.value_or(0), c.timeout);
    const bool no_lock = std::find(c.args.begin(), c.args.end(), "--no-lock") != c.args.end();
    EXPECT_EQ(o.run.lock_folders, !no_lock);
  }
}

TEST(Options, ErrorsNameTheArgument) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
      {{"-v"}, "unknown option '-v' (see --help)"},
      {{"--companion-timeout=0"}, "option --companion-timeout needs a positive number of seconds, not '0'"},
      {{"--companion-timeout=-3"}, "option --companion-timeout needs a positive number of seconds, not '-3'"},
      {{"--companion-timeout=nan"}, "option --companion-timeout needs a positive number of seconds, not 'nan'"},
      {{"--companion-timeout=5s"}, "option --companion-timeout needs a positive number of seconds, not '5s'"},
      // A plain decimal number only: strtod would take these as 16, 2 and 5.
      {{"--companion-timeout=0x10"}, "option --companion-timeout needs a positive number of seconds, not '0x10'"},
      {{"--companion-timeout= 2"}, "option --companion-timeout needs a positive number of seconds, not ' 2'"},
      {{"--companion-timeout=+5"}, "option --companion-timeout needs a positive number of seconds, not '+5'"},
      {{"--companion-timeout=inf"}, "option --companion-timeout needs a positive number of seconds, not 'inf'"},
      {{"--companion-timeout=."}, "option --companion-timeout needs a positive number of seconds, not '.'"},
      {{"--companion-timeout=1e"}, "option --companion-timeout needs a positive number of seconds, not '1e'"},
      {{"--no-lock=yes"}, "option --no-lock takes no value: '--no-lock=yes'"},
      {{"--companion-timeout"}, "option --companion-timeout needs a value (SECONDS)"},
      {{"--version=2"}, "option --version takes no value: '--version=2'"},
      {{"--symmetry=printed"}, "option --symmetry takes geometry or output, not 'printed'"},
      {{"--energy=cbs"}, "option --energy takes composite or ezpe, not 'cbs'"},
      {{"--electronic=all"}, "option --electronic takes table or multiplicity, not 'all'"},
      {{"--scale=0"}, "option --scale takes auto or a factor between 0 and 2, not '0'"},
      {{"--scale=0.9x"}, "option --scale takes auto or a factor between 0 and 2, not '0.9x'"},
      {{"--scale=nan"}, "option --scale takes auto or a factor between 0 and 2, not 'nan'"},
      {{"--from-copies=yes"}, "option --from-copies takes no value: '--from-copies=yes'"},
      {{"--energy-from=sp.out"}, "option --energy-from needs {stem} or {dir} in its pattern, not 'sp.out'"},
      {{"--energy=composite", "--energy-from={stem}_sp.out"},
       "--energy-from and --energy=composite both set the energy: give one"},
      {{"--from-copies", "--scale=auto"},
       "--from-copies runs the copies as they stand: it goes with no --check, --symmetry, --energy, --electronic, "
       "--scale or --energy-from"},
      {{"--json", "a.log"}, "--json goes with --check"},
      {{"a.log", "--scan", "s.log"}, "--scan goes with --check"},
      {{"--check", "--scan", "s.log"}, "--scan names the scan of the file before it, and there is none"},
      {{"--check", "a.log", "--scan"}, "option --scan needs a value (FILE)"},
      {{"--rotors=hindered"}, "option --rotors takes free or auto, not 'hindered'"},
      {{"--rotors=auto", "--scan", "=s.log"}, "option --scan before the files takes ENTRY=SCANFILE, not '=s.log'"},
      {{"--scan", "a.log=s.log"}, "--scan ENTRY=SCANFILE goes with --rotors"},
      {{"--check", "--scan", "a.log=s.log", "a.log"},
       "--check takes its scan after the file it belongs to: FILE --scan SCAN"},
      {{"--channel=ts1=ch4"}, "option --channel: 'ts1=ch4' is not TS=A+B:C+D"},
      {{"--channel", "ts1=a+:b"}, "option --channel: 'ts1=a+:b' names an empty species"},
      {{"--diagram="}, "option --diagram needs a file name"},
      {{"--diagram=d.svg", "a.log"}, "--channel and --diagram go with --check or with a batch run (no file named)"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.front());
    try {
      parse(args);
      ADD_FAILURE() << "accepted";
    } catch (const OptionError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

// A scan belongs to the file before it; the physics options are plain switches.
TEST(Options, CheckScansAndPhysicsChoices) {
  const RunOptions o = parse({"--check", "--json", "--energy=composite", "a.log", "--scan", "a_scan.log", "b.log",
                              "c.log", "--scan=c_scan.log"});
  EXPECT_TRUE(o.check);
  EXPECT_TRUE(o.json);
  EXPECT_TRUE(o.run.composite_energy);
  EXPECT_FALSE(o.run.symmetry_from_geometry);
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.log", "b.log", "c.log"}));
  EXPECT_EQ(o.scans, (std::map<std::size_t, std::string>{{0, "a_scan.log"}, {2, "c_scan.log"}}));
  const RunOptions r = parse({"--symmetry", "geometry", "--energy=ezpe", "x.log"});
  EXPECT_TRUE(r.run.symmetry_from_geometry);
  EXPECT_FALSE(r.run.composite_energy);
  EXPECT_FALSE(r.check);
  EXPECT_EQ(r.files, std::vector<std::string>{"x.log"});
  // The network's options: --channel repeats, each kept as given.
  const RunOptions n = parse({"--channel", "ts1=ch4+h:ch3+h2", "--channel=ts2=a:b", "--diagram", "net.svg"});
  EXPECT_EQ(n.channels, (std::vector<std::string>{"ts1=ch4+h:ch3+h2", "ts2=a:b"}));
  EXPECT_EQ(n.diagram, "net.svg");
  EXPECT_TRUE(n.files.empty());
  EXPECT_FALSE(r.run.scale);
  EXPECT_FALSE(r.run.electronic_table);
  EXPECT_FALSE(r.run.from_copies);
  EXPECT_TRUE(parse({"--from-copies", "--companion-timeout=9"}).run.from_copies);
  const RunOptions a = parse({"--scale=auto", "--electronic=table"});
  ASSERT_TRUE(a.run.scale);
  EXPECT_TRUE(a.run.scale->from_table);
  EXPECT_TRUE(a.run.electronic_table);
  const RunOptions f = parse({"--scale", "0.9614", "--electronic=multiplicity"});
  ASSERT_TRUE(f.run.scale);
  EXPECT_FALSE(f.run.scale->from_table);
  EXPECT_DOUBLE_EQ(f.run.scale->factor, 0.9614);
  EXPECT_FALSE(f.run.electronic_table);
  EXPECT_EQ(parse({"--energy-from", "{dir}/sp.out"}).run.energy_from, "{dir}/sp.out");
  EXPECT_EQ(r.run.rotors, x2q::RotorTreatment::None);
}

// A run's scans come before the files, keyed by the entry's file name (which may hold '=' itself only in the scan).
TEST(Options, RunScansNameTheirEntry) {
  const RunOptions o = parse({"--rotors=auto", "--scan", "ethyl.log=scans/ethyl_scan.log", "--scan=b.out=b=1.log"});
  EXPECT_EQ(o.run.rotors, x2q::RotorTreatment::Auto);
  EXPECT_EQ(o.run.scans,
            (std::map<std::string, std::string>{{"ethyl.log", "scans/ethyl_scan.log"}, {"b.out", "b=1.log"}}));
  EXPECT_TRUE(o.files.empty());
  EXPECT_EQ(parse({"--rotors", "free", "x.log"}).run.rotors, x2q::RotorTreatment::Free);
}

TEST(Options, HelpListsEveryOption) {
  const std::string help = options_help();
  for (const char* o :
       {"-h, --help", "--version", "--companion-timeout=SECONDS", "--check", "--json", "--symmetry=WHERE",
        "--energy=WHICH", "--scan=SCAN", "--rotors=HOW", "--scan=ENTRY=SCANFILE", "--channel=TS=A+B:C+D",
        "--diagram=FILE.svg", "--electronic=WHICH", "--scale=auto|FACTOR", "--from-copies", "--energy-from=PATTERN"})
    EXPECT_NE(help.find(o), std::string::npos) << o;
}
