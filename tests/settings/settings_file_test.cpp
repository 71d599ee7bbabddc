// The settings as the Linux program keeps them: one .reg text file per user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/registry/file/file_registry_backend.h"
#include "settings/password_digest.h"
#include "settings/settings_store.h"

namespace sonabar {
namespace {

// Saves through one backend, compares the raw bytes on disk with the whole expected text, then
// loads through a second backend to show that the text alone carries the settings.
TEST(SettingsFileTest, TheFileReadsAsAWindowsExportAndHoldsNoClearPassword) {
  // The random suffix keeps two runs on one machine out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("sonabar-settings-" + std::to_string(std::random_device{}()));
  // Neither the folder nor its "sonabar" subfolder is made here, so the save has to create both
  // for the read below to find a file.
  const std::filesystem::path file = folder / "sonabar" / "settings.reg";
  MeterSettings saved;
  {
    // The inner block ends this backend's life before the file is read, so the checks see only
    // what reached the disk.
    FileRegistryBackend backend(file);
    LoadSettings(saved, backend);
    saved.cal = "-18";
    saved.Bcolor = 0x0000FF;
    SaveSettings(saved, backend, true, "Hunter2");
    SavePosition(saved, backend, -40, 300);
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The values stand in the order they were written, the position last. Numbers are eight hex
  // digits of the 32-bit pattern: left -40 is 2^32 - 40 = ffffffd8, top 300 is 0000012c. The
  // password comes from saved, where SaveSettings left its digest.
  EXPECT_EQ(text.str(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n"
            "\"cal\"=\"-18\"\n"
            "\"decay\"=\"2\"\n"
            "\"amber\"=dword:00000001\n"
            "\"ontop\"=dword:00000000\n"
            "\"PeakHold\"=dword:00000000\n"
            "\"dbScale\"=dword:00000000\n"
            "\"ABLR\"=dword:00000000\n"
            "\"Msix\"=dword:00000001\n"
            "\"AColor\"=dword:0000ff00\n"
            "\"BColor\"=dword:000000ff\n"
            "\"MColor\"=dword:0000ff00\n"
            "\"SColor\"=dword:0000ff00\n"
            "\"password\"=\"" +
                saved.password +
                "\"\n"
                "\"Locked\"=dword:00000001\n"
                "\"input\"=\"\"\n"
                "\"mode\"=dword:00000000\n"
                "\"left\"=dword:ffffffd8\n"
                "\"top\"=dword:0000012c\n"
                "\"showMS\"=dword:00000001\n");
  EXPECT_EQ(text.str().find("Hunter2"), std::string::npos);

  FileRegistryBackend other(file);
  MeterSettings loaded;
  LoadSettings(loaded, other);
  // Locked, left and top went to the two saves as arguments, so they are set by hand in the
  // expected copy.
  MeterSettings expected = saved;
  expected.Locked = true;
  expected.left = -40;
  expected.top = 300;
  EXPECT_EQ(loaded, expected);
  EXPECT_TRUE(PasswordMatches(loaded, "Hunter2"));
  std::filesystem::remove_all(folder);
}

// A file from before the choice of input and of the way of measuring, and files whose "input"
// or "mode" cannot be read, load every other value as they always did, with the default
// input and sample peaks.
TEST(SettingsFileTest, AFileWithoutAReadableInputLoadsAsBefore) {
  // The text ends inside the key's section, so a line appended to it becomes one more value of the
  // same key.
  const std::string before =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n"
      "\"cal\"=\"-9\"\n\"decay\"=\"3\"\n\"ontop\"=dword:00000001\n\"Locked\"=dword:00000000\n"
      "\"left\"=dword:00000010\n\"top\"=dword:00000020\n";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("sonabar-settings-" + std::to_string(std::random_device{}()));
  const std::filesystem::path file = folder / "settings.reg";
  std::filesystem::create_directories(folder);
  // Each call replaces the whole file. The temporary stream closes at the end of its statement, so
  // the text is on disk before the backend opens it.
  const auto load = [&file](const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    FileRegistryBackend backend(file);
    MeterSettings settings;
    LoadSettings(settings, backend);
    return settings;
  };
  const MeterSettings asBefore = load(before);
  EXPECT_EQ(asBefore.cal, "-9");
  EXPECT_TRUE(asBefore.OnTop);
  EXPECT_EQ(asBefore.left, 16);
  EXPECT_EQ(asBefore.input, "");
  // Two inputs that are not text, a mode that is text, and a mode of 7, outside 0 to 3.
  for (const char* unreadable : {"\"input\"=dword:00000001\n", "\"input\"=hex:41,00\n",
                                 "\"mode\"=\"1\"\n", "\"mode\"=dword:00000007\n"}) {
    SCOPED_TRACE(unreadable);
    EXPECT_EQ(load(before + unreadable), asBefore);
  }
  // The counter-check: readable values appended in the same place do change the result, so the
  // equal results above are not due to the lines being overlooked.
  MeterSettings chosen = asBefore;
  chosen.input = "sonabar_other.monitor";
  chosen.mode = 3;
  EXPECT_EQ(load(before + "\"input\"=\"sonabar_other.monitor\"\n\"mode\"=dword:00000003\n"),
            chosen);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sonabar
