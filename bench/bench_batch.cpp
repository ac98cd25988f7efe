// Batch cost and memory: N species (copies of the given logs) through a whole
// batch run with the stand-in companions first on PATH, in a fresh temporary
// folder, answering the overwrite question with n.
//
//   bench_batch [--binary] <bin-dir> <species> <log>...
//
// The run is made by x2q_batchrun (the converter's own entry point), which
// reports the converter's own CPU time and peak resident size apart from its
// children's (host commands, copies, companions). With --binary the built
// x2quindarol also runs the same batch, timed as a whole through wait4, as a
// check that the two agree.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Species {
  fs::path source;
  std::string type;
};

std::string pad(std::string s, std::size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

// The configuration as the set-up dialogue writes it (CR LF lines).
void write_config(const fs::path& dir, const std::vector<std::string>& names, const std::vector<std::string>& types) {
  std::ofstream f(dir / "sorvantelic.cfg", std::ios::binary);
  const char* eol = "\r\n";
  f << " KCAL" << eol << "           1" << eol << pad(" 298.", 73) << eol << " BAR " << eol << "           1" << eol
    << pad(" 1.", 73) << eol << pad(" 10    400     900     50000", 73) << eol;
  for (std::size_t i = 0; i < names.size(); ++i) {
    char num[24];
    std::snprintf(num, sizeof num, "%11zu", i + 1);
    f << ' ' << num << "   " << names[i] << "   " << types[i] << eol;
  }
}

// Copies of the logs, the configuration and the answer to the overwrite question.
void populate(const fs::path& dir, const std::vector<Species>& logs, std::size_t n) {
  fs::create_directories(dir);
  std::vector<std::string> names, types;
  std::size_t wells = 0, numbered = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Species& s = logs[i % logs.size()];
    char name[64];
    std::snprintf(name, sizeof name, "s%04zu-%s", i + 1, s.source.filename().c_str());
    fs::copy_file(s.source, dir / name, fs::copy_options::overwrite_existing);
    std::string type = s.type;
    if (type == "WELL" && wells++ % 4 == 3) type = "PROD";
    // The template numbers at most 99 wells and products; the species beyond
    // go in as transition states, which cost the pipeline the same.
    if (type != "TS" && numbered++ >= 99) type = "TS";
    names.emplace_back(name);
    types.push_back(type);
  }
  write_config(dir, names, types);
  std::ofstream(dir / "answer") << "n\n";
}

struct Run {
  int status = -1;
  double wall = 0;
  rusage tree{};  // wait4: the process and all it waited for
};

Run run_in(const fs::path& dir, const std::string& bin_dir, const std::vector<std::string>& argv) {
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open("answer", O_RDONLY);
    const int out = open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    const char* old = std::getenv("PATH");
    const std::string path = bin_dir + ":" + (old ? old : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Run r;
  int st = 0;
  if (wait4(pid, &st, 0, &r.tree) != pid) throw std::runtime_error("wait4 failed");
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

double cpu(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Whether the run went to its end: every species left its .therm copy and the template was written.
std::string completeness(const fs::path& dir, std::size_t n) {
  std::size_t therm = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".therm") ++therm;
  std::ostringstream s;
  s << therm << " of " << n << " .therm copies, quindarol.dat "
    << (fs::exists(dir / "quindarol.dat") ? "written" : "MISSING");
  return s.str();
}

void show_tail(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
    std::printf("    | %s\n", lines[i].c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int a = 1;
  const bool binary = argc > a && std::string(argv[a]) == "--binary";
  if (binary) ++a;
  if (argc - a < 3) {
    std::fprintf(stderr, "usage: bench_batch [--binary] <bin-dir> <species> <log>...\n");
    return 64;
  }
  const std::string bin_dir = fs::absolute(argv[a]).string();
  const std::size_t n = std::stoul(argv[a + 1]);
  std::vector<Species> logs;
  for (int i = a + 2; i < argc; ++i) {
    const fs::path p = fs::absolute(argv[i]);
    const std::string base = p.stem().string();
    logs.push_back({p, base.rfind("ts", 0) == 0 ? "TS" : "WELL"});
  }
  // The first entry is a well: it gives the reference energy.
  std::stable_partition(logs.begin(), logs.end(), [](const Species& s) { return s.type == "WELL"; });

  std::string top = (fs::temp_directory_path() / "x2q-bench-batch-XXXXXX").string();
  if (!mkdtemp(top.data())) return 70;
  int rc = 0;
  try {
    const fs::path dir = fs::path(top) / "wrapper";
    populate(dir, logs, n);
    const Run r = run_in(dir, bin_dir, {bin_dir + "/x2q_batchrun", (dir / "usage").string()});
    double su = 0, ss = 0, cu = 0, cs = 0;
    long srss = 0, crss = 0;
    int status = -1;
    std::ifstream u(dir / "usage");
    if (!(u >> su >> ss >> srss >> cu >> cs >> crss >> status))
      throw std::runtime_error("no usage report from x2q_batchrun");
    const double own = su + ss, children = cu + cs;
    std::printf("batch of %zu species (%zu logs): exit status %d, wall %.2f s; %s\n", n, logs.size(), r.status, r.wall,
                completeness(dir, n).c_str());
    if (r.status != 0) {
      std::printf("  last lines of standard error:\n");
      show_tail(dir / "stderr");
      rc = 1;
    }
    std::printf("  converter own CPU: %.3f s (%.2f ms per species; user %.3f, system %.3f)\n", own,
                1e3 * own / static_cast<double>(n), su, ss);
    std::printf("  children's CPU:    %.3f s (%.2f ms per species)\n", children,
                1e3 * children / static_cast<double>(n));
    std::printf("  converter's share of the CPU: %.1f%% (goal < 10%%)\n", 100.0 * own / (own + children));
    // wait4's peak is the largest of the process and its children; a child
    // started with posix_spawn counts the converter's pages until it runs its
    // program, so the converter's own figure is the one to compare.
    std::printf("  converter peak RSS: %ld kB (wait4 of the run: %ld kB)\n", srss, r.tree.ru_maxrss);

    if (binary) {
      const fs::path bdir = fs::path(top) / "binary";
      populate(bdir, logs, n);
      const Run b = run_in(bdir, bin_dir, {bin_dir + "/x2quindarol"});
      std::printf(
          "  built x2quindarol, same batch: exit status %d, wall %.2f s, CPU of the whole tree %.3f s "
          "(wrapper's tree: %.3f s), wait4 peak RSS %ld kB; %s\n",
          b.status, b.wall, cpu(b.tree), own + children, b.tree.ru_maxrss, completeness(bdir, n).c_str());
      if (b.status != 0) rc = 1;
    }
    std::printf("RESULT species=%zu own_cpu=%.6f children_cpu=%.6f share=%.6f own_maxrss_kb=%ld status=%d\n", n, own,
                children, own / (own + children), srss, r.status);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_batch: %s\n", e.what());
    rc = 1;
  }
  std::error_code ec;
  fs::remove_all(top, ec);
  return rc;
}
