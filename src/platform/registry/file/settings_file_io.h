// The file operations under the settings store: a bounded wait for the lock, reading only a
// regular file and never blocking on anything else, an atomic replacement written through a
// symbolic link to its target, and the clean-up of temporary files a killed writer left.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace settings_file {

// Creates each missing folder of `folder` (new ones private to the user) and checks that the
// whole path is a folder.
bool EnsureFolder(const std::filesystem::path& folder);

// An exclusive lock on a file of its own beside the settings, so that renaming the settings
// file does not lose it. The lock file is created without following a link (one already
// there that is not a regular file makes the lock unavailable), and the wait for another
// holder is bounded.
class ExclusiveLock {
 public:
  ExclusiveLock(const std::filesystem::path& lockFile, std::chrono::milliseconds longestWait);
  ~ExclusiveLock();
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  bool Held() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// What tells one version of a file from another: every writer replaces the file with a new
// one, and an edit in place changes its size or time.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileContents {
  std::string bytes;
  // Nothing for a file that does not exist (read as empty).
  std::optional<FileIdentity> identity;
};

// The file's identity now; nothing when it does not exist. Raises nothing, opens nothing
// that could block. False in `readable` when something is there that is not a regular file
// or cannot be examined.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file, bool& readable);

// The whole of a regular file up to `limit` bytes, opened without blocking (a FIFO or a
// device there is refused, not waited on). A missing file reads as empty. Nothing when the
// file cannot be read, is not a regular file or is larger than the limit.
std::optional<FileContents> ReadRegularFile(const std::filesystem::path& file, std::size_t limit);

// Where writing to `file` must land: `file` itself, or the final target of the chain of
// symbolic links at it (which need not exist yet). Nothing for a chain that loops.
std::optional<std::filesystem::path> WriteTarget(const std::filesystem::path& file);

// Replaces `target` with `bytes` in one step through a 0600 temporary file in its folder
// (written, synced once, renamed): a reader sees the old file or the new one whole, and a
// failure leaves the old one. Returns the new file's identity.
std::optional<FileIdentity> ReplaceAtomically(const std::filesystem::path& target,
                                              const std::string& bytes);

// Removes the temporary files ReplaceAtomically would make for `target` (".<name>.XXXXXX").
// Only for a caller that holds the lock: every writer removes or renames its own before it
// lets the lock go, so any found then was left by one that was killed.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace settings_file
