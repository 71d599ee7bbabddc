/*
 * Serves registry-style keys and values from one settings file, through an in-memory copy that
 * carries the identity of the file it matches. Opens and writes go through Transact, which takes
 * the file lock, refreshes the copy, lets a callback inspect or change it, and stores the result
 * if asked. ReadValue looks in the copy alone, so a key has to be opened or written through this
 * object before values can be found.
 */
#include "platform/registry/file/file_registry_backend.h"
#include "platform/registry/user_registry.h"

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  // An empty variable counts as unset, so an empty XDG_CONFIG_HOME falls through to HOME.
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<fs::path> UserSettingsFilePath() {
  std::optional<fs::path> configHome = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  if (!configHome) {
    std::optional<fs::path> home = AbsoluteFromEnvironment("HOME");
    if (!home) return std::nullopt;
    configHome = *home / ".config";
  }
  return *configHome / "sonabar" / "settings.reg";
}

FileRegistryBackend::FileRegistryBackend(std::optional<fs::path> file,
                                         std::chrono::milliseconds longestLockWait)
    : file_(std::move(file)), longestLockWait_(longestLockWait) {}

// Dereferences file_ unchecked, so callers must first make sure there is a path, as Transact does.
bool FileRegistryBackend::Refresh(bool force) {
  bool readable = false;
  const std::optional<settings_file::FileIdentity> now =
      settings_file::IdentityOf(*file_, readable);
  if (!readable) return false;
  // Unchanged since we last read or wrote it: the copy is the file, no need to parse again.
  if (!force && snapshotCurrent_ && now == snapshotIdentity_) return true;
  // Cleared before reading, so that if a step below fails, ReadValue finds nothing rather than
  // answering from an emptied copy.
  snapshotCurrent_ = false;
  // Let the old copy go first, so that two are never held at once.
  snapshot_ = RegFile();
  std::optional<settings_file::FileContents> contents =
      settings_file::ReadRegularFile(*file_, kMaxFileSize);
  if (!contents) return false;
  std::optional<DecodedRegFile> decoded = DecodeRegFile(std::move(contents->bytes));
  if (!decoded) return false;
  snapshot_ = RegFile::Parse(std::move(decoded->text));
  encoding_ = decoded->encoding;
  // The identity that came with these bytes, not the one in `now`, which was taken before the read
  // and could describe an earlier file.
  snapshotIdentity_ = contents->identity;
  snapshotCurrent_ = true;
  return true;
}

template <typename Change>
bool FileRegistryBackend::Transact(Change change) {
  if (!file_) return false;
  // The lock file lies in this folder, so the folder has to exist before the lock is taken.
  if (!settings_file::EnsureFolder(file_->parent_path())) return false;
  // Appends to a temporary path, giving settings.reg.lock and leaving file_ as it is. The lock
  // lasts until return, so it also covers the reread after a failure.
  settings_file::ExclusiveLock lock(fs::path(*file_) += ".lock", longestLockWait_);
  if (!lock.Held()) return false;
  const std::optional<fs::path> target = settings_file::WriteTarget(*file_);
  if (!target) return false;
  settings_file::RemoveStaleTemporaries(*target);
  if (!Refresh(false)) return false;

  const Outcome outcome = change(snapshot_);
  if (outcome == Outcome::Keep) return true;
  if (outcome == Outcome::Store) {
    std::optional<std::string> bytes = EncodeRegFile(snapshot_.Serialise(), encoding_);
    if (bytes) {
      if (std::optional<settings_file::FileIdentity> written =
              settings_file::ReplaceAtomically(*target, *bytes)) {
        // The copy, with its changes, is now what the file holds.
        snapshotIdentity_ = written;
        return true;
      }
    }
  }
  // The copy holds changes the file does not: read the file as it is again.
  Refresh(true);
  return false;
}

bool FileRegistryBackend::OpenKey(const std::string& keyPath, bool canCreate) {
  std::lock_guard turn(turn_);
  return Transact([&](RegFile& file) {
    if (file.HasKey(keyPath)) return Outcome::Keep;
    if (!canCreate) return Outcome::Fail;
    file.AddKey(keyPath);
    return Outcome::Store;
  });
}

std::optional<RegistryValue> FileRegistryBackend::ReadValue(const std::string& keyPath,
                                                            const std::string& name) {
  std::lock_guard turn(turn_);
  // Nothing is loaded here: before the first successful transaction there is no copy to search.
  if (!snapshotCurrent_) return std::nullopt;
  return snapshot_.Find(keyPath, name);
}

bool FileRegistryBackend::WriteValue(const std::string& keyPath, const std::string& name,
                                     const RegistryValue& value) {
  return WriteValues(keyPath, {{name, value}}) == 1;
}

std::size_t FileRegistryBackend::WriteValues(
    const std::string& keyPath, const std::vector<std::pair<std::string, RegistryValue>>& values) {
  std::lock_guard turn(turn_);
  const bool stored = Transact([&](RegFile& file) {
    // If the second of three values is refused, the first is already in the copy; Fail makes
    // Transact reread the file, which drops it, and the result is 0.
    for (const auto& [name, value] : values)
      if (!file.Set(keyPath, name, value)) return Outcome::Fail;
    return Outcome::Store;
  });
  return stored ? values.size() : 0;
}

// The program's store: the file at UserSettingsFilePath().
RegistryBackend& UserRegistry() {
  // Built on the first call, so later changes to the environment do not move the store.
  static FileRegistryBackend backend(UserSettingsFilePath());
  return backend;
}
