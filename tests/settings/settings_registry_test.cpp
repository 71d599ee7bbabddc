// The settings as the Windows program keeps them: HKEY_CURRENT_USER\Software\Halvane\Sonabar
// in the registry itself (a private Wine prefix when the tests run here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/win32/win32_registry_backend.h"
#include "platform/registry/win32/win32_registry_calls.h"
#include "settings/password_digest.h"
#include "settings/settings_store.h"

namespace sonabar {
namespace {

const std::string kKey = "Software\\Halvane\\Sonabar";

// The four bytes of a REG_DWORD, lowest first: 300 = 0x12C gives 2C 01 00 00.
std::vector<std::uint8_t> Dword(std::uint32_t n) {
  return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
}

// Works for ASCII alone, as the high byte of every unit is set to 0. No NUL is added, so callers
// append '\0' themselves: "-18" with its NUL makes 8 bytes.
std::vector<std::uint8_t> Utf16(const std::string& ascii) {
  std::vector<std::uint8_t> bytes;
  for (char c : ascii) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
  return bytes;
}

// Deletes the key before each test as well as after it, so that values left by a run that broke
// off cannot pass for a first run's fallbacks.
class SystemRegistrySettingsTest : public testing::Test {
 protected:
  void SetUp() override { win32reg::DeleteUserKeyTree(kKey); }
  void TearDown() override { win32reg::DeleteUserKeyTree(kKey); }
};

TEST_F(SystemRegistrySettingsTest, SavedSettingsLieInTheRegistryWithTheirTypesAndComeBack) {
  MeterSettings saved;
  {
    // A first run on a deleted key, then the two saves. The block ends the backend before the
    // values are read back by direct calls.
    Win32RegistryBackend backend;
    LoadSettings(saved, backend);
    EXPECT_EQ(saved.left, 200) << "a first run takes the fallbacks";
    EXPECT_EQ(saved.Acolor, 0x00FF00u);
    saved.cal = "-18";
    saved.Bcolor = 0x0000FF;
    SaveSettings(saved, backend, true, "Hunter2");
    SavePosition(saved, backend, -40, 300);
  }

  // What the registry holds, as any other program reads it: text as REG_SZ in UTF-16 with
  // its NUL, flags, colours and positions as four-byte REG_DWORDs.
  const std::vector<std::pair<std::string, win32reg::StoredValue>> expected = {
      {"cal", {1, Utf16(std::string("-18") + '\0')}},
      {"decay", {1, Utf16(std::string("2") + '\0')}},
      {"amber", {4, Dword(1)}},
      {"ontop", {4, Dword(0)}},
      {"PeakHold", {4, Dword(0)}},
      {"dbScale", {4, Dword(0)}},
      {"ABLR", {4, Dword(0)}},
      {"Msix", {4, Dword(1)}},
      {"AColor", {4, Dword(0x00FF00)}},
      {"BColor", {4, Dword(0x0000FF)}},
      {"MColor", {4, Dword(0x00FF00)}},
      {"SColor", {4, Dword(0x00FF00)}},
      {"password", {1, Utf16(saved.password + '\0')}},
      {"Locked", {4, Dword(1)}},
      {"left", {4, Dword(static_cast<std::uint32_t>(-40))}},
      {"top", {4, Dword(300)}},
      {"showMS", {4, Dword(1)}},
  };
  // Names are looked up as the save spells them. The type is compared as well as the bytes, since
  // a reader goes by both.
  for (const auto& [name, value] : expected) {
    SCOPED_TRACE(name);
    std::optional<win32reg::StoredValue> stored = win32reg::ReadUserValue(kKey, name);
    // Must be an ASSERT: the lines below dereference the optional, and so does the password check
    // after the loop.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, value.type);
    EXPECT_EQ(stored->data, value.data);
  }
  EXPECT_TRUE(IsPasswordDigest(saved.password));
  // The pattern has no NUL, so it would also be found in the middle of a longer text. std::search
  // returns the end of the range when nothing matches.
  const std::vector<std::uint8_t> clear = Utf16("Hunter2");
  const std::vector<std::uint8_t> password = win32reg::ReadUserValue(kKey, "password")->data;
  EXPECT_EQ(std::search(password.begin(), password.end(), clear.begin(), clear.end()),
            password.end());

  // A second backend and a fresh struct, so nothing can come back from the memory of the first.
  Win32RegistryBackend other;
  MeterSettings loaded;
  LoadSettings(loaded, other);
  MeterSettings expectedSettings = saved;
  expectedSettings.Locked = true;
  expectedSettings.left = -40;
  expectedSettings.top = 300;
  EXPECT_EQ(loaded, expectedSettings);
  EXPECT_TRUE(PasswordMatches(loaded, "Hunter2"));
}

// Writes values directly, past the store, in types, lengths and spellings that SaveSettings does
// not produce, then checks what each loads as.
TEST_F(SystemRegistrySettingsTest, ValuesWrittenByOtherProgramsReadByTheRules) {
  // As regedit or an older version would leave them.
  ASSERT_TRUE(win32reg::OpenUserKey(kKey, true));
  // The numbers are the Windows value types: 1 is REG_SZ, 2 REG_EXPAND_SZ, 4 REG_DWORD and 11
  // REG_QWORD. "CAL" still answers for cal because registry names ignore case.
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "CAL", 1, Utf16(std::string("-12,5") + '\0')));
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "amber", 4, Dword(5)));
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "OnTop", 1, Utf16(std::string("1") + '\0')));
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "decay", 2, Utf16(std::string("%D%") + '\0')));
  // Two bytes under a four-byte type. This value and the eight-byte top below both load as the
  // fallback, 200.
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "left", 4, {1, 0}));
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "top", 11, {7, 0, 0, 0, 0, 0, 0, 0}));
  Win32RegistryBackend backend;
  MeterSettings loaded;
  LoadSettings(loaded, backend);
  EXPECT_EQ(loaded.cal, "-12,5");
  EXPECT_TRUE(loaded.amber);
  EXPECT_FALSE(loaded.OnTop) << "a flag stored as text takes its fallback";
  EXPECT_EQ(loaded.decay, "%D%") << "expandable text is taken without expanding";
  EXPECT_EQ(loaded.left, 200);
  EXPECT_EQ(loaded.top, 200);
  EXPECT_EQ(loaded.input, "") << "a key from before the choice of input meters the default";

  // The input kept as text by its device name; as anything else, the default input.
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "input", 4, Dword(1)));
  // Comparing the whole struct with the earlier load shows that the unreadable input disturbs no
  // other field.
  MeterSettings numbered;
  LoadSettings(numbered, backend);
  EXPECT_EQ(numbered, loaded);
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "mode", 4, Dword(9)));
  // The same struct can be loaded again, since a load starts from the initial values and not from
  // what the struct held.
  LoadSettings(numbered, backend);
  EXPECT_EQ(numbered, loaded) << "a mode beyond the four is sample peaks";
  // Replaces the numeric input and the mode of 9 with readable ones, so both fields now leave
  // their defaults.
  ASSERT_TRUE(
      win32reg::WriteUserValue(kKey, "input", 1, Utf16(std::string("Monitor of Other") + '\0')));
  ASSERT_TRUE(win32reg::WriteUserValue(kKey, "mode", 4, Dword(1)));
  LoadSettings(numbered, backend);
  EXPECT_EQ(numbered.input, "Monitor of Other");
  EXPECT_EQ(numbered.mode, 1);
}

}  // namespace
}  // namespace sonabar
