#include "platform/registry/file/settings_file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <thread>

namespace settings_file {

namespace fs = std::filesystem;

namespace {

// mkstemp's template: six letters or digits after the prefix.
constexpr std::string_view kTemporaryTemplate = "XXXXXX";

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

FileIdentity IdentityFrom(const struct stat& info) {
  return FileIdentity{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
      static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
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

std::string TemporaryPrefix(const fs::path& target) {
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += '.';
  return prefix;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporaryTemplate.size() || !name.starts_with(prefix))
    return false;
  for (char c : name.substr(prefix.size())) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

}  // namespace

bool EnsureFolder(const fs::path& folder) {
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

ExclusiveLock::ExclusiveLock(const fs::path& lockFile, std::chrono::milliseconds longestWait) {
  // O_NOFOLLOW: a link planted at the lock's name must not make us create or open its target.
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
               0600);
  if (fd_ < 0) return;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return;
  // Another meter holds it only for one short read or write; one that holds it longer is
  // stuck, and waiting for it would stall this one for good.
  const auto deadline = std::chrono::steady_clock::now() + longestWait;
  auto pause = std::chrono::milliseconds(2);
  while (true) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      locked_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

ExclusiveLock::~ExclusiveLock() {
  if (locked_) ::flock(fd_, LOCK_UN);
  if (fd_ >= 0) ::close(fd_);
}

std::optional<FileIdentity> IdentityOf(const fs::path& file, bool& readable) {
  struct stat info {};
  readable = true;
  if (::stat(file.c_str(), &info) != 0) {
    readable = errno == ENOENT;
    return std::nullopt;
  }
  readable = S_ISREG(info.st_mode);
  return IdentityFrom(info);
}

std::optional<FileContents> ReadRegularFile(const fs::path& file, std::size_t limit) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    if (errno == ENOENT) return FileContents{};
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > limit) return std::nullopt;
  FileContents contents{std::string(), IdentityFrom(info)};
  // Room for the one byte more that shows growth, so the text is never copied to grow.
  contents.bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  contents.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (true) {
    // One byte more than expected shows whether the file has grown since fstat.
    if (done == contents.bytes.size()) contents.bytes.resize(done + 1);
    ssize_t n = ::read(fd.get(), contents.bytes.data() + done, contents.bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    if (done > limit) return std::nullopt;
  }
  contents.bytes.resize(done);
  return contents;
}

std::optional<fs::path> WriteTarget(const fs::path& file) {
  fs::path current = file;
  // As many links as the system itself follows in one path.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(4096, '\0');
    ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    fs::path next(target);
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return std::nullopt;
}

std::optional<FileIdentity> ReplaceAtomically(const fs::path& target, const std::string& bytes) {
  std::string tempName =
      target.parent_path() / (TemporaryPrefix(target) + std::string(kTemporaryTemplate));
  // mkstemp creates the file with mode 0600.
  FileDescriptor fd(::mkstemp(tempName.data()));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  bool written =
      WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && ::fstat(fd.get(), &info) == 0;
  written = fd.Close() && written;
  if (!written || ::rename(tempName.c_str(), target.c_str()) != 0) {
    ::unlink(tempName.c_str());
    return std::nullopt;
  }
  // The folder is not synced as well: after a crash the rename may be lost, which leaves the
  // previous file whole, and one sync per save keeps the save short.
  return IdentityFrom(info);
}

void RemoveStaleTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path();
  FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folderFd.valid()) return;
  DIR* listing = ::fdopendir(::dup(folderFd.get()));
  if (listing == nullptr) return;
  const std::string prefix = TemporaryPrefix(target);
  while (const dirent* entry = ::readdir(listing)) {
    // unlinkat removes a link itself, never what it points to.
    if (IsTemporaryName(entry->d_name, prefix)) ::unlinkat(folderFd.get(), entry->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace settings_file
