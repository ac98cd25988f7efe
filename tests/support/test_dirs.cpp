#include "support/test_dirs.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace x2qtest {

TempCwd::TempCwd() : old_(fs::current_path()) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path p = fs::temp_directory_path() / ("x2q-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    if (fs::create_directory(p)) {
      path_ = p;
      fs::current_path(path_);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempCwd::~TempCwd() {
  std::error_code ec;
  fs::current_path(old_, ec);
  fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

fs::path gaussian_dir() {
  const char* env = std::getenv("X2Q_GAUSSIAN_DIR");
  fs::path p = env && *env ? fs::path(env) : fs::path(X2Q_GAUSSIAN_DIR_DEFAULT);
  std::error_code ec;
  if (fs::is_directory(p, ec) && fs::exists(p / "ch4.log", ec)) return fs::absolute(p);
  return {};
}

std::vector<fs::path> frequency_logs() {
  std::vector<fs::path> logs;
  for (const fs::path& dir : {gaussian_dir(), realworld_dir()}) {
    if (dir.empty()) continue;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() != ".log") continue;
      if (read_file(e.path()).find("Zero-point correction=") == std::string::npos) continue;
      logs.push_back(e.path());
    }
  }
  std::sort(logs.begin(), logs.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return logs;
}

namespace {
// A data folder named by `env` in the environment, else `fallback`, when it
// holds `marker`; empty otherwise.
fs::path data_folder(const char* env, const char* fallback, const char* marker) {
  const char* set = std::getenv(env);
  fs::path p = set && *set ? fs::path(set) : fs::path(fallback);
  std::error_code ec;
  if (fs::is_directory(p, ec) && fs::exists(p / marker, ec)) return fs::absolute(p);
  return {};
}
}  // namespace

fs::path realworld_dir() { return data_folder("X2Q_REALWORLD_DIR", X2Q_REALWORLD_DIR_DEFAULT, "SOURCES.md"); }
fs::path qm_dir() { return data_folder("X2Q_QM_DIR", X2Q_QM_DIR_DEFAULT, "SOURCES.md"); }

bool data_required() { return X2Q_REQUIRE_DATA_ON != 0; }
fs::path fixture_dir() { return fs::path(X2Q_FIXTURE_DIR); }
fs::path bin_dir() { return fs::path(X2Q_BIN_DIR); }

namespace {
std::string drain(int fd) {
  std::string s;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    s.append(buf, static_cast<size_t>(n));
  }
  return s;
}
}  // namespace

RunResult run_program(const std::vector<std::string>& argv, const std::string& input, const std::string& path_prefix) {
  ::signal(SIGPIPE, SIG_IGN);  // a child may exit before it reads all its input
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (::pipe(in_pipe) || ::pipe(out_pipe) || ::pipe(err_pipe)) throw std::runtime_error("pipe");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
    if (!path_prefix.empty()) {
      const char* old = std::getenv("PATH");
      std::string p = path_prefix + ":" + (old ? old : "/usr/bin:/bin");
      ::setenv("PATH", p.c_str(), 1);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  std::thread feeder([&] {
    size_t off = 0;
    while (off < input.size()) {
      ssize_t n = ::write(in_pipe[1], input.data() + off, input.size() - off);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
    ::close(in_pipe[1]);
  });
  RunResult r;
  std::thread errt([&] { r.err = drain(err_pipe[0]); });
  r.out = drain(out_pipe[0]);
  errt.join();
  feeder.join();
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace x2qtest
