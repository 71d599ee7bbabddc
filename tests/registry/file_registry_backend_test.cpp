/*
 * Runs FileRegistryBackend, directly and through TRegistry, against real files in a temporary
 * folder made for each fixture test. A typical test opens the key, which may create the file,
 * writes values, and then reads them through a second backend, so that the answer comes from the
 * disk and not from the first one's memory. Others damage, lock, link or replace the files and
 * check that a refused operation leaves the contents as they were. The last test needs no files:
 * it changes the process's environment and puts it back.
 */
#include "platform/registry/file/file_registry_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"

namespace {

namespace fs = std::filesystem;

const std::string kKey = "Software\\Halvane\\Sonabar";

// Binary mode keeps line ends and NUL bytes exact for comparison. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the contents in place and does not create folders, so the parent must already exist.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Built piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal plus a string here.
std::string ValueName(int writer, int index) {
  std::string name = "v";
  name += std::to_string(writer);
  name += '_';
  name += std::to_string(index);
  return name;
}

RegistryValue Bytes(DWORD type, std::vector<BYTE> data) { return RegistryValue{type, data}; }

// Appends to the file name without a separator: settings.reg becomes settings.reg.lock in the same
// folder.
fs::path LockFileOf(const fs::path& file) { return fs::path(file) += ".lock"; }

// SetUp creates folder_ but not its "sonabar" subfolder, so a test either lets the backend create
// that or creates it itself before placing files there.
class FileRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps simultaneous runs of the same test out of each other's folder.
    folder_ = fs::temp_directory_path() /
              ("sonabar-registry-" + std::to_string(std::random_device{}()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    file_ = folder_ / "sonabar" / "settings.reg";
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may have taken away write permission, without which remove_all could not delete the
    // folder's contents. Errors are ignored because the subfolder may not exist.
    fs::permissions(folder_ / "sonabar", fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      names.push_back(entry.path().filename().string());
    // directory_iterator has no defined order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  fs::path file_;
};

TEST_F(FileRegistryTest, EveryTypeComesBackFromTheFileInAnyCaseOfItsName) {
  const std::vector<std::pair<std::string, RegistryValue>> values = {
      {"cal", MakeStringValue(" -12,5 \"quoted\" C:\\")},
      {"decay", MakeStringValue("")},
      {"amber", MakeDwordValue(1)},
      {"left", MakeDwordValue(static_cast<DWORD>(-200))},
      {"path", Bytes(REG_EXPAND_SZ, {'%', 'H', 'O', 'M', 'E', '%', 0})},
      {"blob", Bytes(REG_BINARY, {0, 1, 0xFE, 0xFF})},
      {"wide", Bytes(11, {1, 2, 3, 4, 5, 6, 7, 8})},
      {"multi", Bytes(7, {'a', 0, 'b', 0, 0})},
  };
  {
    FileRegistryBackend writer(file_);
    ASSERT_TRUE(writer.OpenKey(kKey, true));
    for (const auto& [name, value] : values) ASSERT_TRUE(writer.WriteValue(kKey, name, value));
  }
  // A fresh backend has none of the writer's state, so each value must survive being written as
  // text and parsed again.
  FileRegistryBackend reader(file_);
  TRegistry reg(reader);
  // The trailing backslash must still lead to the same key.
  ASSERT_TRUE(reg.OpenKey("Software\\Halvane\\Sonabar\\", false));
  for (const auto& [name, value] : values) {
    std::string otherCase = name;
    for (char& c : otherCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(reg.ReadRawValue(otherCase), value) << name;
  }
  EXPECT_EQ(reg.ReadString("CAL"), " -12,5 \"quoted\" C:\\");
  // Stored as the unsigned 0xFFFFFF38 and read back as signed.
  EXPECT_EQ(reg.ReadInteger("Left"), -200);
  // The text comes back as stored; the variable in it is not expanded.
  EXPECT_EQ(reg.ReadString("path"), "%HOME%");
}

TEST_F(FileRegistryTest, OpeningCreatesAPrivateFileAKeyAndNothingElse) {
  FileRegistryBackend backend(file_);
  // Without the create flag, a key that is missing is a failure.
  EXPECT_FALSE(backend.OpenKey(kKey, false));
  ASSERT_TRUE(backend.OpenKey(kKey, true));
  EXPECT_EQ(ReadFile(file_),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n");
  // Only the owner may read and write: mode 0600.
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The lock file stays behind after use, but no temporary file may.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"settings.reg", "settings.reg.lock"}));
  EXPECT_TRUE(FileRegistryBackend(file_).OpenKey(kKey, false));
}

TEST_F(FileRegistryTest, TwoStoresNeverEraseEachOthersValues) {
  FileRegistryBackend first(file_);
  FileRegistryBackend second(file_);
  ASSERT_TRUE(first.OpenKey(kKey, true));
  ASSERT_TRUE(second.OpenKey(kKey, true));
  ASSERT_TRUE(first.WriteValue(kKey, "left", MakeDwordValue(10)));
  // The second store opened before that write and still writes on top of it.
  ASSERT_TRUE(second.WriteValue(kKey, "top", MakeDwordValue(20)));
  // Now the first store is the one that is behind: it has not touched the file since "top" was
  // added, and must keep it.
  ASSERT_TRUE(first.WriteValue(kKey, "cal", MakeStringValue("-3")));

  FileRegistryBackend reader(file_);
  ASSERT_TRUE(reader.OpenKey(kKey, false));
  EXPECT_EQ(reader.ReadValue(kKey, "left"), MakeDwordValue(10));
  EXPECT_EQ(reader.ReadValue(kKey, "top"), MakeDwordValue(20));
  EXPECT_EQ(reader.ReadValue(kKey, "cal"), MakeStringValue("-3"));
}

TEST_F(FileRegistryTest, ConcurrentWritersAllLand) {
  constexpr int kWriters = 3;
  constexpr int kValuesEach = 30;
  std::vector<std::thread> writers;
  // One slot per thread, sized before the threads start, so they count failures without sharing an
  // element or needing a mutex.
  std::vector<int> failures(kWriters, 0);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      int& failed = failures[static_cast<std::size_t>(w)];
      // Each thread has its own backend, so the threads meet only at the files, as separate
      // processes would. They also race to create the key.
      FileRegistryBackend backend(file_);
      if (!backend.OpenKey(kKey, true)) ++failed;
      for (int i = 0; i < kValuesEach; ++i)
        if (!backend.WriteValue(kKey, ValueName(w, i), MakeDwordValue(static_cast<DWORD>(i))))
          ++failed;
    });
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failures, std::vector<int>(kWriters, 0));

  FileRegistryBackend reader(file_);
  ASSERT_TRUE(reader.OpenKey(kKey, false));
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValuesEach; ++i)
      EXPECT_EQ(reader.ReadValue(kKey, ValueName(w, i)), MakeDwordValue(static_cast<DWORD>(i)));
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"settings.reg", "settings.reg.lock"}));
}

TEST_F(FileRegistryTest, AFailedWriteLeavesThePreviousFileWhole) {
  FileRegistryBackend backend(file_);
  ASSERT_TRUE(backend.OpenKey(kKey, true));
  ASSERT_TRUE(backend.WriteValue(kKey, "cal", MakeStringValue("-6")));
  const std::string before = ReadFile(file_);

  // A lock that cannot be taken stops the write even for root.
  fs::path lock = fs::path(file_) += ".lock";
  // A folder under the lock's name cannot be opened for writing as a file, whatever the user's
  // privileges.
  fs::remove(lock);
  fs::create_directory(lock);
  EXPECT_FALSE(backend.WriteValue(kKey, "cal", MakeStringValue("-9")));
  EXPECT_EQ(ReadFile(file_), before);
  // Frees the lock's name again, so that the next refusal can only come from the value name.
  fs::remove(lock);

  // A name the layout cannot hold is refused before anything is written.
  EXPECT_FALSE(backend.WriteValue(kKey, "two\nlines", MakeDwordValue(1)));
  EXPECT_EQ(ReadFile(file_), before);
  // The lock file is back although the write was refused: the lock is taken even for a name that
  // is then rejected.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"settings.reg", "settings.reg.lock"}));
}

TEST_F(FileRegistryTest, AReadOnlyFolderFailsTheWriteAndKeepsTheFile) {
  FileRegistryBackend backend(file_);
  ASSERT_TRUE(backend.OpenKey(kKey, true));
  ASSERT_TRUE(backend.WriteValue(kKey, "cal", MakeStringValue("-6")));
  const std::string before = ReadFile(file_);
  // The file can still be reached and read, but no new entry can be made in the folder.
  fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write despite the permission bits. If creating the probe succeeds, the test would
  // prove nothing and is skipped.
  if (std::ofstream(file_.parent_path() / "probe")) {
    GTEST_SKIP() << "running with privileges that ignore folder permissions";
  }
  EXPECT_FALSE(backend.WriteValue(kKey, "cal", MakeStringValue("-9")));
  EXPECT_EQ(ReadFile(file_), before);
}

TEST_F(FileRegistryTest, AFolderOrFileThatCannotBeOpenedFailsTheOpen) {
  // The folder is a plain file.
  WriteFile(file_.parent_path(), "not a folder");
  EXPECT_FALSE(FileRegistryBackend(file_).OpenKey(kKey, true));
  // The obstacle must not be replaced by a folder.
  EXPECT_EQ(ReadFile(file_.parent_path()), "not a folder");
  fs::remove(file_.parent_path());

  // The settings file is a folder.
  fs::create_directories(file_);
  FileRegistryBackend backend(file_);
  EXPECT_FALSE(backend.OpenKey(kKey, true));
  // A write after the failed open must fail by itself too, not assume a loaded file.
  EXPECT_FALSE(backend.WriteValue(kKey, "cal", MakeStringValue("x")));

  // No usable path at all.
  EXPECT_FALSE(FileRegistryBackend(std::nullopt).OpenKey(kKey, true));
}

TEST_F(FileRegistryTest, ADamagedFileLoadsWhatItCanAndKeepsTheRest) {
  fs::create_directories(file_.parent_path());
  // The garbage line is built with an explicit length of 19, because a plain literal would end at
  // its embedded NUL.
  const std::string damaged =
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n"
      "\"decay\"=\"4\"\n" +
      std::string("\x01\xff garbage \0 bytes\n", 19) +
      "\"amber\"=\"not a number\"\n"
      "\"top\"=dword:00000064\n"
      "\"left\"=dword:0000";  // cut off mid-line
  WriteFile(file_, damaged);
  FileRegistryBackend backend(file_);
  TRegistry reg(backend);
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  EXPECT_EQ(reg.ReadString("decay"), "4");
  // The value is present but is text, so reading it as a bool throws instead of giving a default.
  EXPECT_THROW(reg.ReadBool("amber"), ERegistryException);
  // The line after the garbage still loads: hexadecimal 64 is 100.
  EXPECT_EQ(reg.ReadInteger("top"), 100);
  // The number cut off mid-line gives 0 and does not throw.
  EXPECT_EQ(reg.ReadInteger("left"), 0);

  // A write must carry over the lines the parser could not use, byte for byte, along with the new
  // value.
  reg.WriteString("cal", "-1");
  const std::string after = ReadFile(file_);
  EXPECT_NE(after.find(std::string("\x01\xff garbage \0 bytes\n", 19)), std::string::npos);
  EXPECT_NE(after.find("\"amber\"=\"not a number\"\n"), std::string::npos);
  EXPECT_NE(after.find("\"cal\"=\"-1\"\n"), std::string::npos);
  EXPECT_EQ(FileRegistryBackend(file_).OpenKey(kKey, false), true);
}

TEST_F(FileRegistryTest, AHugeFileIsRefusedAndLeftUntouched) {
  fs::create_directories(file_.parent_path());
  std::string huge =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n";
  // The padding alone is as long as the limit, so with the header the file exceeds it, whatever
  // the limit is.
  huge.append(FileRegistryBackend::kMaxFileSize, ';');
  WriteFile(file_, huge);
  FileRegistryBackend backend(file_);
  EXPECT_FALSE(backend.OpenKey(kKey, true));
  EXPECT_FALSE(backend.WriteValue(kKey, "cal", MakeStringValue("x")));
  // Compared inside EXPECT_TRUE so that a failure does not print both huge strings.
  EXPECT_TRUE(ReadFile(file_) == huge);
}

// Things at the settings file's or the lock file's name that a plain open would wait on for
// ever, or follow: the store treats the settings as unavailable, leaves them as they are,
// and never creates a link's target.
TEST_F(FileRegistryTest, HostileFilesAreNeitherWaitedOnNorFollowed) {
  // Each case prepares the settings folder through a plain function pointer, which lambdas without
  // captures convert to. "elsewhere" is the link target outside that folder.
  struct Case {
    const char* what;
    void (*make)(const fs::path& file, const fs::path& elsewhere);
  };
  const Case cases[] = {
      {"a FIFO as the settings file",
       [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a link to a FIFO as the settings file",
       [](const fs::path& file, const fs::path& elsewhere) {
         ASSERT_EQ(::mkfifo(elsewhere.c_str(), 0600), 0);
         fs::create_symlink(elsewhere, file);
       }},
      {"a dangling link as the lock file",
       [](const fs::path& file, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere, LockFileOf(file));
       }},
      {"a FIFO as the lock file",
       [](const fs::path& file, const fs::path&) {
         ASSERT_EQ(::mkfifo(LockFileOf(file).c_str(), 0600), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file_.parent_path());
    fs::create_directories(file_.parent_path());
    const fs::path elsewhere = folder_ / "elsewhere";
    // Removing the settings folder deletes a link but not what it points to, so the last case's
    // target goes separately.
    fs::remove(elsewhere);
    c.make(file_, elsewhere);
    // symlink_status looks at the link itself. In the lock file cases nothing exists here, and it
    // must stay that way: no settings file may appear without a lock.
    const auto before = fs::symlink_status(file_).type();

    FileRegistryBackend backend(file_);
    EXPECT_FALSE(backend.OpenKey(kKey, true));
    EXPECT_FALSE(backend.WriteValue(kKey, "left", MakeDwordValue(1)));
    EXPECT_EQ(fs::symlink_status(file_).type(), before);
    // Either nothing was created there or the FIFO is still a FIFO. A regular file would mean that
    // a link had been followed.
    EXPECT_TRUE(fs::symlink_status(elsewhere).type() == fs::file_type::not_found ||
                fs::is_fifo(elsewhere));
  }
}

TEST_F(FileRegistryTest, ALockHeldElsewhereIsWaitedForOnlyAWhile) {
  // Creates the lock file, which the open below needs because it does not pass O_CREAT.
  ASSERT_TRUE(FileRegistryBackend(file_).OpenKey(kKey, true));
  const fs::path lock = fs::path(file_) += ".lock";
  const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file description, so this descriptor can stand for another process
  // even though the backend runs in the same one.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // The short wait keeps the test quick; both attempts below run into it.
  FileRegistryBackend backend(file_, std::chrono::milliseconds(50));
  // A stuck holder makes the settings unavailable instead of stalling the meter.
  EXPECT_FALSE(backend.OpenKey(kKey, false));
  EXPECT_FALSE(backend.WriteValue(kKey, "left", MakeDwordValue(1)));
  ::close(fd);
  // With the descriptor closed the lock is free, and the same backend recovers: an earlier timeout
  // is not remembered.
  EXPECT_TRUE(backend.OpenKey(kKey, false));
  EXPECT_TRUE(backend.WriteValue(kKey, "left", MakeDwordValue(1)));
}

TEST_F(FileRegistryTest, SeveralValuesLandTogetherOrNotAtAll) {
  FileRegistryBackend backend(file_);
  ASSERT_TRUE(backend.OpenKey(kKey, true));
  // The result is the number of values stored: all three here, and 0 when one of them is refused.
  EXPECT_EQ(backend.WriteValues(kKey, {{"left", MakeDwordValue(10)},
                                       {"top", MakeDwordValue(20)},
                                       {"showMS", MakeDwordValue(1)}}),
            3u);
  const std::string before = ReadFile(file_);
  // The last one cannot be written in the layout: none of them is stored.
  EXPECT_EQ(backend.WriteValues(kKey, {{"left", MakeDwordValue(11)},
                                       {"top", MakeDwordValue(21)},
                                       {"two\nlines", MakeDwordValue(1)}}),
            0u);
  EXPECT_EQ(ReadFile(file_), before);
  // The backend's own view must not run ahead of the file either: 11 was refused, so 10 is still
  // read.
  EXPECT_EQ(backend.ReadValue(kKey, "left"), MakeDwordValue(10));
  EXPECT_EQ(FileRegistryBackend(file_).OpenKey(kKey, false), true);
}

TEST_F(FileRegistryTest, TemporaryFilesOfAKilledWriterAreRemovedUnderTheLock) {
  ASSERT_TRUE(FileRegistryBackend(file_).OpenKey(kKey, true));
  const fs::path folder = file_.parent_path();
  for (const char* name : {".settings.reg.Ab3xY9", ".settings.reg.000000"})
    WriteFile(folder / name, "a copy left by a writer that was killed");
  // Names a writer of ours never makes.
  for (const char* name : {".settings.reg.toolong7", ".settings.reg.ab-def", "notes.txt"})
    WriteFile(folder / name, "someone else's");
  // Opening is enough to clean up, even without the create flag. The names removed have exactly
  // six letters or digits after the prefix; "toolong7" has eight characters and "ab-def" has a
  // hyphen, so both stay.
  EXPECT_TRUE(FileRegistryBackend(file_).OpenKey(kKey, false));
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{".settings.reg.ab-def", ".settings.reg.toolong7", "notes.txt",
                                      "settings.reg", "settings.reg.lock"}));
}

// As regedit exports a key: UTF-16LE with a byte-order mark and Windows line ends.
std::string Utf16Le(const std::string& ascii) {
  // The byte-order mark comes first, then each character with a zero high byte, which is right for
  // ASCII input only.
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST_F(FileRegistryTest, AUtf16ExportIsReadAndWrittenBackInItsOwnEncoding) {
  fs::create_directories(file_.parent_path());
  const std::string exported =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\r\n"
      "\"cal\"=\"-18\"\r\n"
      "\"amber\"=dword:00000000\r\n\r\n";
  WriteFile(file_, Utf16Le(exported));
  FileRegistryBackend backend(file_);
  ASSERT_TRUE(backend.OpenKey(kKey, false));
  EXPECT_EQ(backend.ReadValue(kKey, "cal"), MakeStringValue("-18"));
  EXPECT_EQ(backend.ReadValue(kKey, "amber"), MakeDwordValue(0));

  ASSERT_TRUE(backend.WriteValue(kKey, "left", MakeDwordValue(200)));
  // The whole file is still UTF-16LE: the new line sits after the key's values, in the
  // file's own line ends.
  std::string expected = exported;
  // The header is 36 characters long, so searching from 40 skips the blank line after it and finds
  // the one after the values. Adding 2 steps over the line end of "amber", which puts the new line
  // before the blank one. 200 is hexadecimal c8.
  expected.insert(expected.find("\r\n\r\n", 40) + 2, "\"left\"=dword:000000c8\r\n");
  EXPECT_EQ(ReadFile(file_), Utf16Le(expected));

  // UTF-16 that is not as regedit writes it is left alone, and not read as text.
  for (const std::string& other : {std::string("\xFE\xFF\0W\0i", 6), Utf16Le("x").substr(2)}) {
    // First big-endian text with its mark, then little-endian text with the mark cut off. Neither
    // may be rewritten, even with the create flag set.
    WriteFile(file_, other);
    EXPECT_FALSE(FileRegistryBackend(file_).OpenKey(kKey, true));
    EXPECT_EQ(ReadFile(file_), other);
  }
}

TEST_F(FileRegistryTest, ALinkedSettingsFileIsWrittenThroughToItsTarget) {
  // The relative link is resolved from the folder that holds it, so "../dotfiles" is this folder
  // beside "sonabar".
  const fs::path kept = folder_ / "dotfiles" / "sonabar.reg";
  fs::create_directories(kept.parent_path());
  fs::create_directories(file_.parent_path());
  // Relative, as a user links a file kept with their other settings; dangling at first.
  fs::create_symlink("../dotfiles/sonabar.reg", file_);
  {
    FileRegistryBackend backend(file_);
    // Opening creates the missing target through the dangling link, which a dangling lock file
    // link does not allow.
    ASSERT_TRUE(backend.OpenKey(kKey, true));
    ASSERT_TRUE(backend.WriteValue(kKey, "cal", MakeStringValue("-6")));
  }
  FileRegistryBackend backend(file_);
  ASSERT_TRUE(backend.OpenKey(kKey, false));
  ASSERT_TRUE(backend.WriteValue(kKey, "left", MakeDwordValue(1)));
  // Moving a new file onto the link's own name would replace the link and cut it off from the
  // target.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(backend.ReadValue(kKey, "cal"), MakeStringValue("-6"));
  const std::string text = ReadFile(kept);
  EXPECT_NE(text.find("\"cal\"=\"-6\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"left\"=dword:00000001"), std::string::npos) << text;
  // The lock lies beside the link, not beside the target.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"settings.reg", "settings.reg.lock"}));
}

// Another writer's change is seen by the next transaction, even one made in place.
TEST_F(FileRegistryTest, AChangeMadeInPlaceIsNotOverwritten) {
  FileRegistryBackend backend(file_);
  ASSERT_TRUE(backend.OpenKey(kKey, true));
  ASSERT_TRUE(backend.WriteValue(kKey, "left", MakeDwordValue(1)));
  {
    // Appending keeps the same file instead of swapping in a new one. The line falls under the key
    // because its section is the last in the file.
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << "\"cal\"=\"-3\"\n";
  }
  // The backend last saw the file without "cal", so it must read it again before writing or the
  // appended line would be lost.
  ASSERT_TRUE(backend.WriteValue(kKey, "top", MakeDwordValue(2)));
  FileRegistryBackend reader(file_);
  ASSERT_TRUE(reader.OpenKey(kKey, false));
  EXPECT_EQ(reader.ReadValue(kKey, "cal"), MakeStringValue("-3"));
  EXPECT_EQ(reader.ReadValue(kKey, "top"), MakeDwordValue(2));
}

TEST(UserSettingsFilePathTest, FollowsTheConfigFolderOfTheUser) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  // An absolute XDG_CONFIG_HOME wins. If it is unset, empty or relative, an absolute HOME with
  // .config is used; without that there is no path.
  const Case cases[] = {
      {"/cfg", "/home/u", fs::path("/cfg/sonabar/settings.reg")},
      {nullptr, "/home/u", fs::path("/home/u/.config/sonabar/settings.reg")},
      {"", "/home/u", fs::path("/home/u/.config/sonabar/settings.reg")},
      {"relative/cfg", "/home/u", fs::path("/home/u/.config/sonabar/settings.reg")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {nullptr, "home/u", std::nullopt},
  };
  // Copied into a string, because the pointer from getenv may not stay valid once the variable is
  // changed.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // Null removes the variable, which is a different case from setting it to an empty string.
  auto put = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  std::optional<std::string> xdg = saved("XDG_CONFIG_HOME"), home = saved("HOME");
  for (const Case& c : cases) {
    put("XDG_CONFIG_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(UserSettingsFilePath(), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  // The environment belongs to the whole process, so later tests would see the changes. The loop
  // uses EXPECT, which does not return early, so a mismatch still reaches these lines.
  put("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
