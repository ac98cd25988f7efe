#include "run/named_copies_folder.hpp"

#include <filesystem>

#include "companions/work_lock.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

std::string species_folder(std::string_view name) {
  const std::string base = base_name_trimmed(name);
  const std::size_t slash = base.rfind('/');
  return slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
}

void lock_species_folder(std::string_view name, const RunChoices& choices) {
  if (!choices.lock_folders) return;
  const std::string folder = species_folder(name);
  if (folder.empty()) return;  // the working folder, locked before anything else
  const FolderLock lock = lock_folder(folder);
  if (lock.result != FolderLock::Locked) throw Stop{std::nullopt, lock.refusal(folder)};
}

void note_copies_outside(std::string_view name) {
  const std::filesystem::path p = std::filesystem::path(std::string(name)).lexically_normal();
  if (!p.is_absolute() && (p.empty() || *p.begin() != "..")) return;
  note("'" + std::string(name) + "' lies outside this folder: its copies (.coords, .coords.out, .vibs, .therm, " +
       ".therm.out) are written beside it, in '" + species_folder(name) + "'");
}

}  // namespace x2q
