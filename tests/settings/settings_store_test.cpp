/*
 * Drives loading, saving and position saving against a registry held in memory, which can be
 * preset with odd values, told to refuse opening or to fail the write of a given number, and asked
 * which names were written. The load tests compare the whole settings struct with a complete
 * expected one, so a change in an unrelated field shows up too. The save tests check the order of
 * writes and the stored bytes, then usually load again to close the circle. Each test or table
 * case makes its own backend, so no state passes between them.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "settings/password_digest.h"
#include "support/registry/memory_registry_backend.h"

namespace sonabar {
namespace {

// Presets and direct reads must use the same path as the store, or they would touch a different
// key.
const std::string kKey = "Software\\Halvane\\Sonabar";

// One iteration of PBKDF2 over "passwd": a stored digest that costs nothing to check.
const std::string kKnownDigest =
    "$pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=";

// The spelling and order that SaveSettings must keep. The failing-write test also uses it to tell
// which value the nth write belongs to, so a new saved value has to be entered at its right place.
const std::vector<std::string> kSaveOrder = {
    "cal",    "decay",  "amber",  "ontop",  "PeakHold", "dbScale", "ABLR",  "Msix",
    "AColor", "BColor", "MColor", "SColor", "password", "Locked",  "input", "mode"};

// Builds a value of any type and length, including those the Make functions do not give, such as a
// REG_DWORD of eight bytes or a text without its NUL.
RegistryValue Bytes(DWORD type, std::vector<BYTE> data) { return RegistryValue{type, data}; }

// The fallbacks, after the post-load rules: every value missing or unreadable. Every field is
// written out, none taken from the type's own defaults.
MeterSettings FirstRunSettings() {
  // The designators have to follow the order in which MeterSettings declares its fields. The
  // calibration is " 0" with a leading space, the form an empty or unreadable one takes after
  // loading.
  return MeterSettings{.cal = " 0",
                       .decay = "2",
                       .amber = true,
                       .OnTop = false,
                       .PeakHold = false,
                       .dbScale = false,
                       .Locked = false,
                       .Msix = true,
                       .ABLR = false,
                       .showMS = true,
                       .Acolor = 0x00FF00,
                       .Bcolor = 0x00FF00,
                       .Mcolor = 0x00FF00,
                       .Scolor = 0x00FF00,
                       .left = 200,
                       .top = 200,
                       .password = "",
                       .input = "",
                       .mode = 0};
}

// The initial values, after the post-load rules: the key could not be opened. They differ
// from the fallbacks in these fields alone.
MeterSettings UnopenedKeySettings() {
  // Starts from the fallbacks and changes only the fields that differ. For example, left is 200
  // when the key is there without the value, but 0 when the key could not be opened.
  MeterSettings s = FirstRunSettings();
  s.OnTop = s.dbScale = s.ABLR = true;
  s.Acolor = s.Bcolor = s.Mcolor = s.Scolor = 0x40FF00;
  s.left = s.top = 0;
  return s;
}

// Each call loads into a struct of its own, so calling it again after a save shows what the
// backend holds and not what the test still has in memory.
MeterSettings Loaded(MemoryRegistryBackend& backend) {
  MeterSettings settings;
  settings.cal = "stale";  // the load starts from the initial values whatever was there
  LoadSettings(settings, backend);
  return settings;
}

TEST(LoadSettingsTest, FirstRunCreatesTheKeyAndTakesEveryFallback) {
  MemoryRegistryBackend backend;
  EXPECT_EQ(Loaded(backend), FirstRunSettings());
  EXPECT_TRUE(backend.KeyExists(kKey));
}

TEST(LoadSettingsTest, AKeyThatCannotBeOpenedLeavesTheInitialValues) {
  MemoryRegistryBackend backend;
  // A readable value is put there first: if the load went on despite the failed opening, cal would
  // be "-9" and the comparison would fail.
  backend.Preset(kKey, "cal", MakeStringValue("-9"));
  backend.FailOpen(true);
  EXPECT_EQ(Loaded(backend), UnopenedKeySettings());
}

// The nineteen values, each stored as what it cannot be read as: the texts as numbers, the
// flags, colours and positions as texts.
std::vector<std::pair<std::string, RegistryValue>> EveryValueUnreadable() {
  // Four texts stored as numbers and fifteen numbers stored as text make the nineteen. A new
  // setting belongs in one of the two loops, according to how it is read.
  std::vector<std::pair<std::string, RegistryValue>> stored;
  for (const char* text : {"cal", "password", "decay", "input"})
    stored.emplace_back(text, MakeDwordValue(1));
  for (const char* number :
       {"amber", "OnTop", "PeakHold", "dbScale", "Msix", "Locked", "ABLR", "Acolor", "Bcolor",
        "Mcolor", "Scolor", "showMS", "left", "top", "mode"}) {
    stored.emplace_back(number, MakeStringValue("1"));
  }
  return stored;
}

// Table of stored values against the fields they should change. An empty expect function says that
// the result equals a first run, so the stored value was refused or amounts to the fallback.
TEST(LoadSettingsTest, EachValueIsReadOnItsOwnWithItsFallback) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, RegistryValue>> stored;
    std::function<void(MeterSettings&)> expect;  // changes from the first-run values
  };
  // Flags take any nonzero number as true, but need the right type and size. Text is kept as
  // typed, even "fast" for decay, except that an empty text gives the fallback. A mode outside 0
  // to 3 becomes 0, and -1 arrives as 0xFFFFFFFF and is refused the same way.
  const Case cases[] = {
      {"flag of 5 reads true",
       {{"PeakHold", MakeDwordValue(5)}},
       [](auto& s) { s.PeakHold = true; }},
      {"flag as text takes its fallback", {{"OnTop", MakeStringValue("1")}}, [](auto&) {}},
      {"flag of eight bytes",
       {{"Locked", Bytes(REG_DWORD, {1, 0, 0, 0, 0, 0, 0, 0})}},
       [](auto&) {}},
      {"cal as a number becomes \" 0\", the rest goes on",
       {{"cal", MakeDwordValue(3)}, {"decay", MakeStringValue("7")}},
       [](auto& s) { s.decay = "7"; }},
      {"cal kept exactly as typed",
       {{"cal", MakeStringValue(" -12,5 ")}},
       [](auto& s) { s.cal = " -12,5 "; }},
      {"cal stored empty", {{"cal", MakeStringValue("")}}, [](auto&) {}},
      {"decay of zero length", {{"decay", Bytes(REG_SZ, {})}}, [](auto&) {}},
      {"decay empty", {{"decay", MakeStringValue("")}}, [](auto&) {}},
      {"decay not a whole number",
       {{"decay", MakeStringValue("fast")}},
       [](auto& s) { s.decay = "fast"; }},
      {"decay expandable, not expanded",
       {{"decay", Bytes(REG_EXPAND_SZ, {'%', 'D', '%', 0})}},
       [](auto& s) { s.decay = "%D%"; }},
      {"names written in another case",
       {{"ontop", MakeDwordValue(1)}, {"AColor", MakeDwordValue(0xFF)}},
       [](auto& s) {
         // Stored under "ontop" and "AColor" and still found, so lookup by name ignores case.
         s.OnTop = true;
         s.Acolor = 0xFF;
       }},
      {"password as a number means none", {{"password", MakeDwordValue(1234)}}, [](auto&) {}},
      {"password kept in the clear",
       {{"password", MakeStringValue("Open Sesame")}},
       [](auto& s) { s.password = "Open Sesame"; }},
      {"negative left",
       {{"left", MakeDwordValue(static_cast<DWORD>(-1280))}},
       [](auto& s) { s.left = -1280; }},
      {"position as binary", {{"top", Bytes(REG_BINARY, {1, 0, 0, 0})}}, [](auto&) {}},
      {"colour as text", {{"Bcolor", MakeStringValue("255")}}, [](auto&) {}},
      {"every flag off",
       {{"amber", MakeDwordValue(0)}, {"Msix", MakeDwordValue(0)}, {"showMS", MakeDwordValue(0)}},
       [](auto& s) { s.amber = s.Msix = s.showMS = false; }},
      {"every value of a type it cannot be read as", EveryValueUnreadable(), [](auto&) {}},
      {"input kept by its name",
       {{"input", MakeStringValue("alsa_output.usb.monitor")}},
       [](auto& s) { s.input = "alsa_output.usb.monitor"; }},
      {"input as a number means the default", {{"input", MakeDwordValue(1)}}, [](auto&) {}},
      {"true peaks", {{"mode", MakeDwordValue(1)}}, [](auto& s) { s.mode = 1; }},
      {"the needle of Type II", {{"mode", MakeDwordValue(3)}}, [](auto& s) { s.mode = 3; }},
      {"a mode beyond the four means sample peaks", {{"mode", MakeDwordValue(4)}}, [](auto&) {}},
      {"a negative mode too", {{"mode", MakeDwordValue(static_cast<DWORD>(-1))}}, [](auto&) {}},
      {"colour beyond 24 bits kept whole",
       {{"Scolor", MakeDwordValue(0xFF000000)}},
       [](auto& s) { s.Scolor = 0xFF000000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new backend for each case, so a value preset for one cannot be read in the next.
    MemoryRegistryBackend backend;
    for (const auto& [name, value] : c.stored) backend.Preset(kKey, name, value);
    // The case's change is applied to a full first-run struct, so the comparison also covers the
    // fields the case does not name.
    MeterSettings expected = FirstRunSettings();
    c.expect(expected);
    EXPECT_EQ(Loaded(backend), expected);
  }
}

TEST(SaveSettingsTest, WritesTheSixteenValuesInOrderAndTheyComeBack) {
  MemoryRegistryBackend backend;
  // Loaded as true and written back as 1, so the odd number does not survive a save.
  backend.Preset(kKey, "amber", MakeDwordValue(5));
  MeterSettings settings = Loaded(backend);
  settings.cal = "";  // an empty calibration box confirmed with "OK"
  settings.decay = "4";
  settings.OnTop = true;
  settings.dbScale = true;
  settings.Msix = false;
  settings.Acolor = 0x0000FF;
  settings.Bcolor = 0x123456;
  settings.Mcolor = 0x40FF00;
  settings.Scolor = 0x808080;
  settings.input = "sonabar_other.monitor";
  settings.mode = 2;
  SaveSettings(settings, backend, false, "");

  // The preset amber is not among the names, which list only the writes of the save.
  EXPECT_EQ(backend.WrittenNames(), kSaveOrder);
  // Reads the raw values through a separate registry object, by names in a different case from the
  // written ones where that applies, such as "OnTop" for "ontop".
  TRegistry reg(backend);
  ASSERT_TRUE(reg.OpenKey(kKey, false));
  // An empty text is stored as its NUL alone, one byte, not as zero bytes.
  EXPECT_EQ(reg.ReadRawValue("cal"), Bytes(REG_SZ, {0}));
  EXPECT_EQ(reg.ReadRawValue("amber"), MakeDwordValue(1));  // 5 goes back as 1
  EXPECT_EQ(reg.ReadRawValue("OnTop"), MakeDwordValue(1));
  EXPECT_EQ(reg.ReadRawValue("Bcolor"), MakeDwordValue(0x123456));
  EXPECT_EQ(reg.ReadRawValue("password"), MakeStringValue(""));
  EXPECT_EQ(reg.ReadRawValue("Locked"), MakeDwordValue(0));
  EXPECT_EQ(reg.ReadRawValue("input"), MakeStringValue("sonabar_other.monitor"));
  EXPECT_EQ(reg.ReadRawValue("mode"), MakeDwordValue(2));
  // SaveSettings leaves the position to SavePosition, so the value does not exist yet.
  EXPECT_FALSE(reg.ValueExists("left"));

  // The empty calibration is stored as it is and turns into " 0" only on loading; the other fields
  // come back unchanged.
  MeterSettings expected = settings;
  expected.cal = " 0";
  EXPECT_EQ(Loaded(backend), expected);
}

TEST(SaveSettingsTest, AFailedWriteEndsTheSaveAtThatValue) {
  // Write numbers count from 1 and the list from 0, hence the - 1 in the lookups. With failing =
  // 3, "amber" fails and only "cal" and "decay" have been written.
  for (std::size_t failing = 1; failing <= kSaveOrder.size(); ++failing) {
    SCOPED_TRACE(kSaveOrder[failing - 1]);
    MemoryRegistryBackend backend;
    MeterSettings settings = Loaded(backend);
    // Cleared after the load, so the list holds the save's writes alone.
    backend.ClearWrittenNames();
    backend.FailWriteNumber(static_cast<int>(failing));
    try {
      SaveSettings(settings, backend, true, "");
      // Without this line a save that swallowed the error would pass, since the checks in the
      // catch block would not run.
      ADD_FAILURE() << "no exception";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.what(), "Failed to set data for '" + kSaveOrder[failing - 1] + "'");
    }
    // Values written before the failure stay, and nothing after it is tried: there is no rollback.
    // For failing = 1 the expected list is empty.
    EXPECT_EQ(
        backend.WrittenNames(),
        std::vector<std::string>(kSaveOrder.begin(),
                                 kSaveOrder.begin() + static_cast<std::ptrdiff_t>(failing) - 1));
  }
}

TEST(SaveSettingsTest, WithoutTheKeyTheFirstWriteFails) {
  MemoryRegistryBackend backend;
  backend.FailOpen(true);
  MeterSettings settings;
  // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
  // type. The refused opening itself does not throw; the error comes with the first value, cal.
  EXPECT_THROW(
      {
        try {
          SaveSettings(settings, backend, false, "");
        } catch (const ERegistryException& e) {
          EXPECT_STREQ(e.what(), "Failed to set data for 'cal'");
          throw;
        }
      },
      ERegistryException);
  EXPECT_TRUE(backend.WrittenNames().empty());
}

// Runs the combinations of stored password, lock and typed text. Only locking with a typed text
// while no password is stored sets a new one.
TEST(SaveSettingsTest, PasswordStepSetsAPasswordOnlyWhenLockingWithoutOne) {
  struct Case {
    const char* what;
    std::string storedBefore;
    bool lock;
    std::string typed;
    bool expectUnchanged;
  };
  const Case cases[] = {
      {"lock with an empty box sets nothing", "", true, "", true},
      {"no lock, no password", "", false, "secret", true},
      {"a set password is kept", kKnownDigest, true, "other", true},
      {"lock with text sets it", "", true, "Secret 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRegistryBackend backend;
    backend.Preset(kKey, "password", MakeStringValue(c.storedBefore));
    // The load has to come first, because the save decides by the password in the struct whether
    // one is already set.
    MeterSettings settings = Loaded(backend);
    SaveSettings(settings, backend, c.lock, c.typed);
    TRegistry reg(backend);
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    // The struct and the registry must agree after the save, as SaveSettings also puts a new
    // digest into the struct it was given.
    EXPECT_EQ(reg.ReadString("password"), settings.password);
    EXPECT_EQ(reg.ReadBool("Locked"), c.lock);
    if (c.expectUnchanged) {
      EXPECT_EQ(settings.password, c.storedBefore);
    } else {
      EXPECT_TRUE(IsPasswordDigest(settings.password));
      // Checked on a fresh load, so it is the stored digest that has to accept the typed text.
      EXPECT_TRUE(PasswordMatches(Loaded(backend), c.typed));
    }
  }
}

TEST(SaveSettingsTest, AClearPasswordIsReplacedByItsDigestAndStillUnlocks) {
  MemoryRegistryBackend backend;
  backend.Preset(kKey, "password", MakeStringValue("Open Sesame"));
  MeterSettings settings = Loaded(backend);
  EXPECT_TRUE(PasswordMatches(settings, "Open Sesame"));
  // Comparison is exact in case, already while the password is kept in the clear.
  EXPECT_FALSE(PasswordMatches(settings, "open sesame"));

  // No lock is asked for and the typed text is not used: a stored clear password is turned into a
  // digest by any save.
  SaveSettings(settings, backend, false, "ignored");
  EXPECT_TRUE(IsPasswordDigest(settings.password));
  MeterSettings reloaded = Loaded(backend);
  EXPECT_EQ(reloaded.password, settings.password);
  // The digest was made from the old password and not from the typed "ignored", so the user's
  // password still works.
  EXPECT_TRUE(PasswordMatches(reloaded, "Open Sesame"));
}

TEST(SavePositionTest, WritesTheWindowEdgesAndShowMSOnly) {
  MemoryRegistryBackend backend;
  MeterSettings settings = Loaded(backend);
  settings.left = 1;  // the window's edges count, not the loaded ones
  settings.showMS = false;
  // Drops names recorded so far, so the next list shows SavePosition's writes alone.
  backend.ClearWrittenNames();
  SavePosition(settings, backend, -300, 40);
  // Exactly three names: moving the window must not rewrite the other settings.
  EXPECT_EQ(backend.WrittenNames(), (std::vector<std::string>{"left", "top", "showMS"}));
  MeterSettings reloaded = Loaded(backend);
  EXPECT_EQ(reloaded.left, -300);
  EXPECT_EQ(reloaded.top, 40);
  EXPECT_FALSE(reloaded.showMS);

  backend.ClearWrittenNames();
  // The second write is top. By then left is stored and stays so, while showMS is not reached.
  backend.FailWriteNumber(2);
  try {
    SavePosition(settings, backend, 5, 6);
    ADD_FAILURE() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'top'");
  }
  EXPECT_EQ(backend.WrittenNames(), std::vector<std::string>{"left"});
}

}  // namespace
}  // namespace sonabar
