// The per-user registry kept in one .reg text file, shared safely between running meters.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/registry/file/reg_file.h"
#include "platform/registry/file/reg_file_encoding.h"
#include "platform/registry/file/settings_file_io.h"
#include "platform/registry/registry_backend.h"

// $XDG_CONFIG_HOME/sonabar/settings.reg, or ~/.config/sonabar/settings.reg when that is
// unset or not absolute; nothing when $HOME is unset or not absolute either.
std::optional<std::filesystem::path> UserSettingsFilePath();

// Every open and every write is one transaction under an exclusive lock on "<file>.lock"
// beside the file: the file is read afresh when another writer has changed it since this
// object last saw it, and a write replaces it whole through a 0600 temporary file (one
// sync, then a rename), so another meter's values survive and a failure or a kill leaves
// the previous file as it was. A change of several values (WriteValues) is one such
// transaction: all of them land or none. Reads are served from the copy taken at the last
// open or write of this object.
//
// Only a regular file is read, never waited on; a wait for the lock longer than
// `longestLockWait`, a file larger than kMaxFileSize or in an encoding we would not write
// back the same make the settings unavailable, as an unopenable key is, and the file is
// left untouched. A settings file that is a symbolic link is written through to its target;
// the lock file is never followed. Threads may share one object: its transactions and reads
// take turns.
class FileRegistryBackend : public RegistryBackend {
 public:
  static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;
  static constexpr std::chrono::milliseconds kLongestLockWait{3000};

  // No path: every open fails.
  explicit FileRegistryBackend(std::optional<std::filesystem::path> file,
                               std::chrono::milliseconds longestLockWait = kLongestLockWait);

  bool OpenKey(const std::string& keyPath, bool canCreate) override;
  std::optional<RegistryValue> ReadValue(const std::string& keyPath,
                                         const std::string& name) override;
  bool WriteValue(const std::string& keyPath, const std::string& name,
                  const RegistryValue& value) override;
  std::size_t WriteValues(
      const std::string& keyPath,
      const std::vector<std::pair<std::string, RegistryValue>>& values) override;

  const std::optional<std::filesystem::path>& FilePath() const { return file_; }

 private:
  // What a transaction asks of the file as it stands under the lock.
  enum class Outcome { Keep, Store, Fail };
  template <typename Change>
  bool Transact(Change change);
  // Brings the copy up to date with the file; false when the file cannot be read.
  bool Refresh(bool force);

  std::optional<std::filesystem::path> file_;
  std::chrono::milliseconds longestLockWait_;
  std::mutex turn_;
  RegFile snapshot_;
  RegFileEncoding encoding_ = RegFileEncoding::Utf8;
  // The file the copy was read from or last written as; nothing for a missing file.
  std::optional<settings_file::FileIdentity> snapshotIdentity_;
  bool snapshotCurrent_ = false;
};
