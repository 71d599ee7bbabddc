/*
 * Checks TRegistry, which reads and writes typed values through a RegistryBackend. The TEST_P
 * cases run once for each store from RegistryStoresUnderTest, so the memory store and the system's
 * own must behave alike. The plain TEST cases use the memory backend directly, because they need
 * its switches for failing an open or a chosen write. The usual order is to open a key, then read
 * or write, with BeginUpdate and EndUpdate around writes that belong together.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "registry_stores.h"
#include "support/registry/memory_registry_backend.h"

namespace {

const std::string kKey = "Software\\Halvane\\Sonabar";

// Stands for a thrown ERegistryException, so that a table can list it beside ordinary results. It
// carries no data, so any two are equal; the variant needs that operator to compare outcomes.
struct Raises {
  friend bool operator==(Raises, Raises) { return true; }
  friend std::ostream& operator<<(std::ostream& out, Raises) { return out << "raises"; }
};
using Outcome = std::variant<Raises, std::string, int>;

// One stored value and what both readers make of it. With nothing in stored, the value is not put
// in place at all.
struct ReadCase {
  const char* what;
  std::optional<RegistryValue> stored;
  Outcome asString;
  Outcome asInteger;
};

RegistryValue Bytes(DWORD type, std::vector<BYTE> data) { return RegistryValue{type, data}; }

// Turns a call into an Outcome: its string or int on return, Raises on an ERegistryException. Any
// other exception passes through and fails the test.
template <typename Read>
Outcome Attempt(Read read) {
  try {
    return read();
  } catch (const ERegistryException&) {
    return Raises{};
  }
}

// The rules hold for every store, the system's own included.
class TRegistryStoreTest : public testing::TestWithParam<RegistryStoreKind> {};

// The store's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, TRegistryStoreTest, testing::ValuesIn(RegistryStoresUnderTest()),
                         [](const auto& param) { return param.param.name; });

TEST_P(TRegistryStoreTest, ReadsTextAndNumbersOnlyInTheirOwnShapes) {
  // A missing value reads as empty text but raises as a number, so only the text reader hides that
  // nothing is stored. Numbers need type REG_DWORD and exactly four bytes; four bytes of
  // REG_BINARY are not enough. The dword is signed when read: 0xFFFFFF38 is 200 below 2 to the
  // power 32 and gives -200.
  const ReadCase cases[] = {
      {"missing", std::nullopt, std::string(), Raises{}},
      {"text", MakeStringValue(" 0"), std::string(" 0"), Raises{}},
      {"zero-length text", Bytes(REG_SZ, {}), std::string(), Raises{}},
      {"text cut at NUL", Bytes(REG_SZ, {'a', 0, 'b', 0}), std::string("a"), Raises{}},
      {"text without NUL", Bytes(REG_SZ, {'a', 'b'}), std::string("ab"), Raises{}},
      {"expandable, not expanded", Bytes(REG_EXPAND_SZ, {'%', 'H', '%', 0}), std::string("%H%"),
       Raises{}},
      {"dword", MakeDwordValue(5), Raises{}, 5},
      {"negative dword", MakeDwordValue(0xFFFFFF38), Raises{}, -200},
      {"short dword", Bytes(REG_DWORD, {1, 0}), Raises{}, Raises{}},
      {"long dword", Bytes(REG_DWORD, {1, 0, 0, 0, 0}), Raises{}, Raises{}},
      {"binary of four bytes", Bytes(REG_BINARY, {1, 0, 0, 0}), Raises{}, Raises{}},
      {"other type", Bytes(11, {1, 0, 0, 0, 0, 0, 0, 0}), Raises{}, Raises{}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each case, as "Value" from the case before would spoil the missing one.
    std::unique_ptr<ScratchStore> store = GetParam().make();
    if (c.stored) store->Preset("Value", *c.stored);
    TRegistry reg(store->Backend());
    ASSERT_TRUE(reg.OpenKey(store->KeyPath(), true));
    // Stored as "Value" but read as "value" and "VALUE", so each case also checks that names
    // ignore case.
    EXPECT_EQ(Attempt([&] { return reg.ReadString("value"); }), c.asString);
    EXPECT_EQ(Attempt([&] { return reg.ReadInteger("VALUE"); }), c.asInteger);
    // A flag is a number that is not 0.
    Outcome asBool = Attempt([&] { return static_cast<int>(reg.ReadBool("Value")); });
    // Wherever the number reads, the flag must read too, with -200 counting as true; wherever it
    // raises, the flag raises.
    if (std::holds_alternative<int>(c.asInteger))
      EXPECT_EQ(asBool, Outcome(std::get<int>(c.asInteger) != 0 ? 1 : 0));
    else
      EXPECT_TRUE(std::holds_alternative<Raises>(asBool));
  }
}

TEST_P(TRegistryStoreTest, WritesReplaceDataAndTypeUnderAnyCaseOfTheName) {
  std::unique_ptr<ScratchStore> store = GetParam().make();
  TRegistry reg(store->Backend());
  // The closing backslash is accepted but does not stay in CurrentPath.
  ASSERT_TRUE(reg.OpenKey(store->KeyPath() + "\\", true));
  EXPECT_EQ(reg.CurrentPath(), store->KeyPath());
  // The literal is split because a hex escape runs on over every hex digit that follows: unsplit,
  // the 12 would become part of \x92.
  reg.WriteString("cal",
                  "\xE2\x88\x92"
                  "12 dB \xC3\xA9");
  EXPECT_EQ(reg.ReadString("CAL"),
            "\xE2\x88\x92"
            "12 dB \xC3\xA9");
  reg.WriteString("OnTop", "yes");
  EXPECT_EQ(reg.GetDataType("ontop"), TRegDataType::rdString);
  // Writes a flag over the text "yes" in another spelling of the name. The type has to change with
  // the data, or the flag could not be read back.
  reg.WriteBool("ontop", true);
  EXPECT_EQ(reg.GetDataType("OnTop"), TRegDataType::rdInteger);
  EXPECT_EQ(reg.ReadRawValue("ONTOP"), MakeDwordValue(1));
  reg.WriteInteger("left", -200);
  EXPECT_EQ(reg.ReadInteger("Left"), -200);
  reg.WriteRawValue("b", Bytes(REG_BINARY, {1}));
  EXPECT_EQ(reg.GetDataType("b"), TRegDataType::rdBinary);
  EXPECT_TRUE(reg.ValueExists("B"));
  EXPECT_FALSE(reg.ValueExists("nothing"));
  EXPECT_EQ(reg.GetDataType("nothing"), TRegDataType::rdUnknown);
}

TEST(TRegistryTest, FailedWriteRaisesTheUsersMessage) {
  MemoryRegistryBackend backend;
  TRegistry reg(backend);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // Set after the key is open; the first write from here on fails.
  backend.FailWriteNumber(1);
  try {
    reg.WriteString("cal", "-12");
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'cal'");
  }
  // A failed write leaves nothing behind, not even an empty value.
  EXPECT_FALSE(reg.ValueExists("cal"));
}

// An update is written as a whole: on every store its values all land, and a write made
// during it is not stored before EndUpdate.
TEST_P(TRegistryStoreTest, AnUpdateStoresItsWritesTogetherAtItsEnd) {
  std::unique_ptr<ScratchStore> store = GetParam().make();
  TRegistry reg(store->Backend());
  ASSERT_TRUE(reg.OpenKey(store->KeyPath(), true));
  reg.BeginUpdate();
  reg.WriteInteger("left", -5);
  reg.WriteString("cal", "-18");
  // Reads go to the store, so the object does not see its own pending writes until EndUpdate.
  EXPECT_FALSE(reg.ValueExists("left"));
  reg.EndUpdate();
  EXPECT_EQ(reg.StoredByLastUpdate(), 2u);
  EXPECT_EQ(reg.ReadInteger("left"), -5);
  EXPECT_EQ(reg.ReadString("cal"), "-18");

  // Closing the key drops an update that was not ended.
  reg.BeginUpdate();
  reg.WriteInteger("left", 7);
  reg.CloseKey();
  // Opened without leave to create: dropping the update must not take the key or its earlier
  // values along.
  ASSERT_TRUE(reg.OpenKey(store->KeyPath(), false));
  EXPECT_EQ(reg.ReadInteger("left"), -5);
}

// One by one, as a store without updates of its own keeps them: the values before the
// failing one are stored, and the error names the first that is not.
TEST(TRegistryTest, AFailedUpdateNamesTheFirstValueNotStored) {
  MemoryRegistryBackend backend;
  TRegistry reg(backend);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  // The second write is "top", so "left" lands and "top" fails.
  backend.FailWriteNumber(2);
  reg.BeginUpdate();
  reg.WriteInteger("left", 1);
  reg.WriteInteger("top", 2);
  reg.WriteBool("showMS", true);
  try {
    reg.EndUpdate();
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'top'");
  }
  EXPECT_EQ(reg.StoredByLastUpdate(), 1u);
  // "showMS" is missing as well: after the first failure the rest of the update is not tried.
  EXPECT_EQ(backend.WrittenNames(), std::vector<std::string>{"left"});
}

TEST(TRegistryTest, WithoutAnOpenKeyWritesRaiseAndReadsRaise) {
  MemoryRegistryBackend backend;
  backend.FailOpen(true);
  TRegistry reg(backend);
  // OpenKey reports failure through its result and does not throw. A caller that ignores it meets
  // the exception at the first read or write.
  EXPECT_FALSE(reg.OpenKey(kKey, true));
  EXPECT_FALSE(reg.HasOpenKey());
  try {
    reg.WriteBool("amber", true);
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'amber'");
  }
  // Unlike a missing value in an open key, which reads as empty text, reading with no key open
  // raises.
  EXPECT_THROW(reg.ReadString("cal"), ERegistryException);
  EXPECT_THROW(reg.ReadInteger("left"), ERegistryException);
}

TEST(TRegistryTest, OpensRelativeAndAbsolutePathsOnlyUnderTheCurrentUser) {
  MemoryRegistryBackend backend;
  TRegistry reg(backend);
  EXPECT_FALSE(reg.OpenKey("Software\\Missing", false));
  // A failed open without leave to create must not leave the key behind.
  EXPECT_FALSE(backend.KeyExists("Software\\Missing"));
  // A leading backslash starts from the root; "Sonabar" without one is then taken below the key
  // that is open.
  ASSERT_TRUE(reg.OpenKey("\\Software\\Halvane", true));
  ASSERT_TRUE(reg.OpenKey("Sonabar", true));
  EXPECT_EQ(reg.CurrentPath(), kKey);
  ASSERT_TRUE(reg.OpenKey("\\Software", false));
  EXPECT_EQ(reg.CurrentPath(), "Software");
  reg.CloseKey();
  // With no key open, an empty path names nothing to open or create.
  EXPECT_FALSE(reg.OpenKey("", true));
  EXPECT_FALSE(reg.OpenKey("Software\\[odd]", true));
  // The same path opened above is refused once RootKey is changed, even with leave to create. The
  // cast goes through an integer because HKEY is a pointer type.
  reg.RootKey = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
  EXPECT_FALSE(reg.OpenKey(kKey, true));
}

}  // namespace
