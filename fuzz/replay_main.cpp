// Replays a fuzz target's seeds without libFuzzer, so that the ordinary build
// (any compiler) runs every committed input through its target as a test.
//
//   replay_<name> <corpus-folder-or-file>...
//
// Each file is one input, fed whole, in name order. A target that finds a broken
// promise aborts, and the last "replay:" line says which input did it. No input
// at all is a failure: a replay of nothing would pass without testing anything.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Only some targets set themselves up once; the others leave this undefined.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // Absolute paths first: a target's set-up moves into a private folder.
  std::vector<fs::path> inputs;
  for (int k = 1; k < argc; ++k) {
    const fs::path p = fs::absolute(argv[k]);
    if (fs::is_directory(p)) {
      for (const auto& e : fs::directory_iterator(p))
        if (e.is_regular_file()) inputs.push_back(e.path());
    } else if (fs::is_regular_file(p)) {
      inputs.push_back(p);
    } else {
      std::fprintf(stderr, "replay: %s: no such file or folder\n", argv[k]);
      return 2;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no input to replay\n");
    return 2;
  }
  std::vector<std::string> bytes;
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "replay: cannot read %s\n", p.c_str());
      return 2;
    }
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    std::fprintf(stderr, "replay: %s\n", inputs[k].c_str());
    std::fflush(stderr);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes[k].data()), bytes[k].size());
  }
  std::fprintf(stderr, "replay: %zu inputs, all clean\n", inputs.size());
  return 0;
}
