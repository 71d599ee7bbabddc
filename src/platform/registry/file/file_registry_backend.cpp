#include "platform/registry/file/file_registry_backend.h"
#include "platform/registry/user_registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> AbsoluteFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting whether the close (and so the last write) went well.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Creates each missing folder of `folder` (new ones private to the user) and checks that
// the whole path is a folder.
bool EnsureFolder(const fs::path& folder) {
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Holds an exclusive lock on a separate file, so that renaming the settings file over
// itself does not lose the lock.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const fs::path& lockFile)
      : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (!fd_.valid()) return;
    int result;
    do {
      result = ::flock(fd_.get(), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    locked_ = result == 0;
  }
  ~ExclusiveFileLock() {
    if (locked_) ::flock(fd_.get(), LOCK_UN);
  }
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
  bool Held() const { return locked_; }

 private:
  FileDescriptor fd_;
  bool locked_ = false;
};

// The whole file, or nothing when it cannot be read or is larger than the limit. A missing
// file reads as empty.
std::optional<std::string> ReadWholeFile(const fs::path& file, std::size_t limit) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (static_cast<std::size_t>(info.st_size) > limit) return std::nullopt;
  std::string text;
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // The file may have grown since fstat.
    if (text.size() > limit) return std::nullopt;
  }
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces `file` with `text` in one step: a reader sees the old file or the new one whole.
bool ReplaceFileAtomically(const fs::path& file, const std::string& text) {
  std::string tempLeaf = ".";
  tempLeaf += file.filename().string();
  tempLeaf += ".XXXXXX";
  std::string tempName = file.parent_path() / tempLeaf;
  // mkstemp creates the file with mode 0600.
  FileDescriptor fd(::mkstemp(tempName.data()));
  if (!fd.valid()) return false;
  bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  written = fd.Close() && written;
  if (!written || ::rename(tempName.c_str(), file.c_str()) != 0) {
    ::unlink(tempName.c_str());
    return false;
  }
  // The new file is in place; syncing the folder makes the rename itself durable. Some file
  // systems cannot sync a folder, which does not undo the write, so the result is not used.
  FileDescriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
  return true;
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

FileRegistryBackend::FileRegistryBackend(std::optional<fs::path> file) : file_(std::move(file)) {}

namespace {

// Runs `change` on a fresh read of the file under the lock and stores the result when it
// asks to. Nothing when the file cannot be locked, read or written.
template <typename Change>
std::optional<RegFile> UpdateUnderLock(const fs::path& file, Change change) {
  if (!EnsureFolder(file.parent_path())) return std::nullopt;
  ExclusiveFileLock lock(fs::path(file) += ".lock");
  if (!lock.Held()) return std::nullopt;
  std::optional<std::string> text = ReadWholeFile(file, FileRegistryBackend::kMaxFileSize);
  if (!text) return std::nullopt;
  RegFile contents = RegFile::Parse(*text);
  std::optional<bool> store = change(contents);
  if (!store) return std::nullopt;
  if (*store && !ReplaceFileAtomically(file, contents.Serialise())) return std::nullopt;
  return contents;
}

}  // namespace

bool FileRegistryBackend::OpenKey(const std::string& keyPath, bool canCreate) {
  if (!file_) return false;
  std::optional<RegFile> contents =
      UpdateUnderLock(*file_, [&](RegFile& file) -> std::optional<bool> {
        if (file.HasKey(keyPath)) return false;
        if (!canCreate) return std::nullopt;
        file.AddKey(keyPath);
        return true;
      });
  if (!contents) return false;
  snapshot_ = std::move(*contents);
  return true;
}

std::optional<RegistryValue> FileRegistryBackend::ReadValue(const std::string& keyPath,
                                                            const std::string& name) {
  return snapshot_.Find(keyPath, name);
}

bool FileRegistryBackend::WriteValue(const std::string& keyPath, const std::string& name,
                                     const RegistryValue& value) {
  if (!file_) return false;
  std::optional<RegFile> contents =
      UpdateUnderLock(*file_, [&](RegFile& file) -> std::optional<bool> {
        if (!file.Set(keyPath, name, value)) return std::nullopt;
        return true;
      });
  if (!contents) return false;
  snapshot_ = std::move(*contents);
  return true;
}

// The program's store: the file at UserSettingsFilePath().
RegistryBackend& UserRegistry() {
  static FileRegistryBackend backend(UserSettingsFilePath());
  return backend;
}
