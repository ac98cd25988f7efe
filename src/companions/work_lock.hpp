#pragma once
// Advisory exclusive locks on the folders a run writes into, held for the rest
// of the process (the system releases them when the run ends, however it
// ends). Two runs writing into one folder would share the scratch files of the
// companions and mix their copies.
#include <string>

namespace x2q {

struct FolderLock {
  enum Result { Locked, Held, Failed };
  Result result = Locked;
  std::string why;  // Failed: what the system said
  // Held or Failed: the message that stops the run, naming `folder` ("": this folder).
  std::string refusal(const std::string& folder) const;
};

// Locks `folder` ("" is the working folder); a folder already locked by this
// run is Locked at once. Once locked, the temporary files of an earlier,
// interrupted run are removed from it, with a note.
FolderLock lock_folder(const std::string& folder);

// The temporary files of the run's own naming in `folder`, removed, with a
// note; none are the run's own while it holds the folder's lock.
void remove_stale_temporaries(const std::string& folder);

}  // namespace x2q
