// The per-user registry kept in one .reg text file, shared safely between running meters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "platform/registry/file/reg_file.h"
#include "platform/registry/registry_backend.h"

// $XDG_CONFIG_HOME/sonabar/settings.reg, or ~/.config/sonabar/settings.reg when that is
// unset or not absolute; nothing when $HOME is unset or not absolute either.
std::optional<std::filesystem::path> UserSettingsFilePath();

// Every open and every write takes an exclusive lock on "<file>.lock" beside the file, reads
// the file afresh, and a write replaces it whole through a 0600 temporary file in the same
// folder (fsync, rename, fsync of the folder), so another meter's values survive and a
// failure leaves the previous file as it was. Reads are served from the copy taken at the
// last open or write of this object.
class FileRegistryBackend : public RegistryBackend {
 public:
  // A file larger than this is refused as unopenable and left untouched.
  static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

  // No path: every open fails.
  explicit FileRegistryBackend(std::optional<std::filesystem::path> file);

  bool OpenKey(const std::string& keyPath, bool canCreate) override;
  std::optional<RegistryValue> ReadValue(const std::string& keyPath,
                                         const std::string& name) override;
  bool WriteValue(const std::string& keyPath, const std::string& name,
                  const RegistryValue& value) override;

  const std::optional<std::filesystem::path>& FilePath() const { return file_; }

 private:
  std::optional<std::filesystem::path> file_;
  RegFile snapshot_;
};
