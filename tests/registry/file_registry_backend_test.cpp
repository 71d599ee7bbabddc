#include "platform/registry/file/file_registry_backend.h"

#include <gtest/gtest.h>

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

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

class FileRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sonabar-registry-" + std::to_string(std::random_device{}()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    file_ = folder_ / "sonabar" / "settings.reg";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_ / "sonabar", fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
      names.push_back(entry.path().filename().string());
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
  FileRegistryBackend reader(file_);
  TRegistry reg(reader);
  ASSERT_TRUE(reg.OpenKey("Software\\Halvane\\Sonabar\\", false));
  for (const auto& [name, value] : values) {
    std::string otherCase = name;
    for (char& c : otherCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(reg.ReadRawValue(otherCase), value) << name;
  }
  EXPECT_EQ(reg.ReadString("CAL"), " -12,5 \"quoted\" C:\\");
  EXPECT_EQ(reg.ReadInteger("Left"), -200);
  EXPECT_EQ(reg.ReadString("path"), "%HOME%");
}

TEST_F(FileRegistryTest, OpeningCreatesAPrivateFileAKeyAndNothingElse) {
  FileRegistryBackend backend(file_);
  EXPECT_FALSE(backend.OpenKey(kKey, false));
  ASSERT_TRUE(backend.OpenKey(kKey, true));
  EXPECT_EQ(ReadFile(file_),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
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
  std::vector<int> failures(kWriters, 0);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      FileRegistryBackend backend(file_);
      if (!backend.OpenKey(kKey, true)) ++failures[w];
      for (int i = 0; i < kValuesEach; ++i)
        if (!backend.WriteValue(kKey, ValueName(w, i), MakeDwordValue(static_cast<DWORD>(i))))
          ++failures[w];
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
  fs::remove(lock);
  fs::create_directory(lock);
  EXPECT_FALSE(backend.WriteValue(kKey, "cal", MakeStringValue("-9")));
  EXPECT_EQ(ReadFile(file_), before);
  fs::remove(lock);

  // A name the layout cannot hold is refused before anything is written.
  EXPECT_FALSE(backend.WriteValue(kKey, "two\nlines", MakeDwordValue(1)));
  EXPECT_EQ(ReadFile(file_), before);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"settings.reg", "settings.reg.lock"}));
}

TEST_F(FileRegistryTest, AReadOnlyFolderFailsTheWriteAndKeepsTheFile) {
  FileRegistryBackend backend(file_);
  ASSERT_TRUE(backend.OpenKey(kKey, true));
  ASSERT_TRUE(backend.WriteValue(kKey, "cal", MakeStringValue("-6")));
  const std::string before = ReadFile(file_);
  fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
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
  EXPECT_EQ(ReadFile(file_.parent_path()), "not a folder");
  fs::remove(file_.parent_path());

  // The settings file is a folder.
  fs::create_directories(file_);
  FileRegistryBackend backend(file_);
  EXPECT_FALSE(backend.OpenKey(kKey, true));
  EXPECT_FALSE(backend.WriteValue(kKey, "cal", MakeStringValue("x")));

  // No usable path at all.
  EXPECT_FALSE(FileRegistryBackend(std::nullopt).OpenKey(kKey, true));
}

TEST_F(FileRegistryTest, ADamagedFileLoadsWhatItCanAndKeepsTheRest) {
  fs::create_directories(file_.parent_path());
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
  EXPECT_THROW(reg.ReadBool("amber"), ERegistryException);
  EXPECT_EQ(reg.ReadInteger("top"), 100);
  EXPECT_EQ(reg.ReadInteger("left"), 0);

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
  huge.append(FileRegistryBackend::kMaxFileSize, ';');
  WriteFile(file_, huge);
  FileRegistryBackend backend(file_);
  EXPECT_FALSE(backend.OpenKey(kKey, true));
  EXPECT_FALSE(backend.WriteValue(kKey, "cal", MakeStringValue("x")));
  EXPECT_TRUE(ReadFile(file_) == huge);
}

TEST(UserSettingsFilePathTest, FollowsTheConfigFolderOfTheUser) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/u", fs::path("/cfg/sonabar/settings.reg")},
      {nullptr, "/home/u", fs::path("/home/u/.config/sonabar/settings.reg")},
      {"", "/home/u", fs::path("/home/u/.config/sonabar/settings.reg")},
      {"relative/cfg", "/home/u", fs::path("/home/u/.config/sonabar/settings.reg")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {nullptr, "home/u", std::nullopt},
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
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
  put("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
