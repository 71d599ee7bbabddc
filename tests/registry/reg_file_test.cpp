/*
 * Checks RegFile, which holds registry values as the text of a .reg file: text goes in through
 * Parse, is looked up with Find, changed with Set and written out with Serialise. Most tests close
 * the circle by parsing the written text again, so that reader and writer are held to the same
 * layout. Two rules run through them: lines that cannot be read are kept as they stand, and a save
 * changes only the value it names. Lines continued with a backslash get tables of their own,
 * because a new line placed after one could be joined to it.
 */
#include "platform/registry/file/reg_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Without the root: RegFile takes paths below HKEY_CURRENT_USER, while the text of the file spells
// the root out.
const std::string kKey = "Software\\Halvane\\Sonabar";

// Builds a file with one section. The lines must bring their own line ends, since nothing is added
// after them.
std::string InKey(const std::string& lines) {
  return std::string(kRegFileHeader) + "\n\n[HKEY_CURRENT_USER\\" + kKey + "]\n" + lines;
}

// Takes type and data apart, so a test can build values whose data does not fit the type, such as
// a REG_DWORD of two bytes.
RegistryValue Bytes(DWORD type, std::vector<BYTE> data) { return RegistryValue{type, data}; }

struct LineCase {
  const char* line;
  const char* name;
  std::optional<RegistryValue> expected;  // nothing: the line does not read as a value
};

TEST(RegFileTest, ReadsEachValueLineOrKeepsItUnread) {
  // A dword is written as a number, high digit first, while hex lists the bytes in stored order
  // with the type in brackets: hex(b) is type 11, and hex without brackets is REG_BINARY. An @ in
  // place of the quoted name stands for the unnamed value. Blanks around the equals sign and fewer
  // than eight dword digits are accepted, nine digits are not.
  const LineCase cases[] = {
      {R"("cal"=" 0")", "cal", MakeStringValue(" 0")},
      {R"("p"="a\\b\"c")", "p", MakeStringValue("a\\b\"c")},
      {R"("e"="")", "e", MakeStringValue("")},
      {R"("u"="Grüße")", "u", MakeStringValue("Grüße")},
      {"\"amber\"=dword:00000001", "amber", MakeDwordValue(1)},
      {"\"left\"=dword:ffffff9c", "left", MakeDwordValue(0xFFFFFF9C)},
      {"\"x\"=hex(2):25,48,00", "x", Bytes(REG_EXPAND_SZ, {0x25, 0x48, 0})},
      {"\"b\"=hex:01,ff", "b", Bytes(REG_BINARY, {1, 0xFF})},
      {"\"z\"=hex(1):", "z", Bytes(REG_SZ, {})},
      {"\"q\"=hex(b):01,02,03,04,05,06,07,08", "q", Bytes(11, {1, 2, 3, 4, 5, 6, 7, 8})},
      {"@=\"default\"", "", MakeStringValue("default")},
      {"\"tolerant\" = dword:7  ", "tolerant", MakeDwordValue(7)},
      {"\"bad\"=dword:123456789", "bad", std::nullopt},
      {"\"bad\"=dword:xyz", "bad", std::nullopt},
      {"\"bad\"=hex:1,,2", "bad", std::nullopt},
      {"\"bad\"=hex(zz):01", "bad", std::nullopt},
      {"\"bad\"=\"open", "bad", std::nullopt},
      {"\"bad\"=\"x\" trailing", "bad", std::nullopt},
      {"\"bad\"=\"\\n\"", "bad", std::nullopt},
      {"\"bad\"=-", "bad", std::nullopt},
      {"\"bad\"", "bad", std::nullopt},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = InKey(std::string(c.line) + "\n");
    RegFile file = RegFile::Parse(text);
    // Find gives an optional, so a line that does not read must give nothing at all, not an empty
    // or zero value.
    EXPECT_EQ(file.Find(kKey, c.name), c.expected);
    // Read or not, the line is written back as it stood.
    EXPECT_EQ(file.Serialise(), text);
  }
}

TEST(RegFileTest, EveryValueShapeSurvivesWriteAndRead) {
  // Includes data that does not fit its type: text without a closing NUL, text of no bytes, a
  // dword of two bytes. These must come back byte for byte and not be tidied into the usual shape.
  const std::vector<std::pair<std::string, RegistryValue>> values = {
      {"text", MakeStringValue("say \"hi\" C:\\dir\\")},
      {"empty text", MakeStringValue("")},
      {"zero-length text", Bytes(REG_SZ, {})},
      {"text without NUL", Bytes(REG_SZ, {'a', 'b'})},
      {"text with a break", MakeStringValue("two\nlines")},
      {"text with inner NUL", Bytes(REG_SZ, {'a', 0, 'b', 0})},
      {"expand", Bytes(REG_EXPAND_SZ, {'%', 'H', '%', 0})},
      {"dword", MakeDwordValue(0x80000000)},
      {"short dword", Bytes(REG_DWORD, {1, 2})},
      {"binary", Bytes(REG_BINARY, {0, 0x7F, 0xFF})},
      {"none", Bytes(REG_NONE, {})},
      {"odd type", Bytes(0x12345678, {9})},
      {"", MakeStringValue("unnamed")},
      {"we\"ird\\name", MakeDwordValue(3)},
  };
  RegFile file;
  for (const auto& [name, value] : values) ASSERT_TRUE(file.Set(kKey, name, value)) << name;
  std::string text = file.Serialise();
  RegFile reread = RegFile::Parse(text);
  for (const auto& [name, value] : values) EXPECT_EQ(reread.Find(kKey, name), value) << name;
  // Writing what was just read must change nothing, or a file would drift with each load and save.
  EXPECT_EQ(reread.Serialise(), text);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the header.
  EXPECT_EQ(text.rfind(std::string(kRegFileHeader) + "\n", 0), 0u) << text;
}

TEST(RegFileTest, WritesTheDocumentedLayout) {
  RegFile file;
  // Values come out in the order they were set, not sorted by name.
  file.Set(kKey, "cal", MakeStringValue(" 0"));
  file.Set(kKey, "amber", MakeDwordValue(1));
  file.Set(kKey, "x", Bytes(REG_EXPAND_SZ, {'a', 0}));
  EXPECT_EQ(file.Serialise(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n"
            "\"cal\"=\" 0\"\n"
            "\"amber\"=dword:00000001\n"
            "\"x\"=hex(2):61,00\n");
}

TEST(RegFileTest, NamesAndKeysMatchInAnyCaseAndKeepTheirStoredCase) {
  RegFile file = RegFile::Parse(InKey("\"OnTop\"=dword:00000001\n"));
  EXPECT_EQ(file.Find("SOFTWARE\\halvane\\sonabar", "ontop"), MakeDwordValue(1));
  // The value is found as "ontop" but its line keeps the spelling "OnTop"; a second line under the
  // new spelling would fail the comparison below.
  ASSERT_TRUE(file.Set(kKey, "ontop", MakeDwordValue(0)));
  EXPECT_EQ(file.Serialise(), InKey("\"OnTop\"=dword:00000000\n"));
  EXPECT_EQ(file.KeyPaths(), std::vector<std::string>{kKey});
}

TEST(RegFileTest, KeepsWhatItCannotReadAcrossRewrites) {
  // Mixes what a rewrite must leave alone: a comment above the header, a key under another root, a
  // line that is no value, a bad dword, a value over two lines and a section that deletes a key.
  const std::string text =
      "; exported by hand\n"
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
      "\"cal\"=\"not ours\"\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n"
      "garbage line\n"
      "\"cal\"=dword:zz\n"
      "\"decay\"=\"5\"\n"
      "\"long\"=hex:01,02,\\\n"
      "  03,04\n"
      "; a comment\n"
      "\n"
      "[-HKEY_CURRENT_USER\\Software\\Old]\n";
  RegFile file = RegFile::Parse(text);
  // One "cal" belongs to HKEY_LOCAL_MACHINE and the other has a dword that is not hex, so neither
  // counts as a value of this key.
  EXPECT_EQ(file.Find(kKey, "cal"), std::nullopt);
  EXPECT_EQ(file.Find(kKey, "long"), Bytes(REG_BINARY, {1, 2, 3, 4}));

  ASSERT_TRUE(file.Set(kKey, "decay", MakeStringValue("7")));
  // The unreadable "cal" line is not overwritten. The new value gets a line of its own at the end
  // of the section, before the empty line that parts it from the next.
  ASSERT_TRUE(file.Set(kKey, "cal", MakeStringValue("-3")));
  std::string expected = text;
  // 11 is the length of the old line without its line end: seven characters for the quoted name,
  // one for the equals sign and three for the quoted 5.
  expected.replace(expected.find("\"decay\"=\"5\""), 11, "\"decay\"=\"7\"");
  // The match starts at the line end of the comment line, so one further is the start of the empty
  // line, and the new line goes in between.
  expected.insert(expected.find("\n\n[-HKEY") + 1, "\"cal\"=\"-3\"\n");
  EXPECT_EQ(file.Serialise(), expected);
  EXPECT_EQ(RegFile::Parse(file.Serialise()).Find(kKey, "cal"), MakeStringValue("-3"));
}

TEST(RegFileTest, LastLineForANameWinsAndIsTheOneRewritten) {
  RegFile file = RegFile::Parse(InKey("\"a\"=dword:00000001\n\"A\"=dword:00000002\n"));
  EXPECT_EQ(file.Find(kKey, "a"), MakeDwordValue(2));
  // Rewriting the first of the two lines would have no effect on reading, as the later line with 2
  // would still win.
  file.Set(kKey, "a", MakeDwordValue(3));
  EXPECT_EQ(RegFile::Parse(file.Serialise()).Find(kKey, "a"), MakeDwordValue(3));
}

TEST(RegFileTest, NewValueIsNotSwallowedByADanglingContinuation) {
  // The last line ends in a backslash with nothing after it. A value line put straight below would
  // be read as more bytes of "cut" and be lost.
  RegFile file = RegFile::Parse(InKey("\"cut\"=hex:01,\\\n"));
  ASSERT_TRUE(file.Set(kKey, "fresh", MakeDwordValue(1)));
  RegFile reread = RegFile::Parse(file.Serialise());
  EXPECT_EQ(reread.Find(kKey, "fresh"), MakeDwordValue(1));
}

// Files whose value lines continue in awkward places: inside a quoted name, onto an empty
// last line (once or still after it), or at the end of the file where one more line would complete them.
struct ContinuedCase {
  const char* text;
  const char* key;
  const char* name;
  std::optional<RegistryValue> expected;
};

// In the first case the name is cut right after its opening quote; joined, the line reads as the
// unnamed value. In the cases for "x", a last line that still waits for more does not count, so
// the earlier 1 stands. One more empty line completes it and 2 wins.
const ContinuedCase kContinuedCases[] = {
    {"[HKEY_CURRENT_USER\\S]\n\"\\\n\"=hex:", "S", "", Bytes(REG_BINARY, {})},
    {"[HKEY_CURRENT_USER\\S]\n\"c\\\nal\"=dword:00000002\n", "S", "cal", MakeDwordValue(2)},
    {"[HKEY_CURRENT_USER\\S]\n\"x\"=dword:00000001\n\"x\"=dword:2\\\n", "S", "x",
     MakeDwordValue(1)},
    {"[HKEY_CURRENT_USER\\S]\n\"x\"=dword:00000001\n\"x\"=dword:2\\", "S", "x", MakeDwordValue(1)},
    {"[HKEY_CURRENT_USER\\S]\n\"x\"=dword:00000001\n\"x\"=dword:2\\\n\n", "S", "x",
     MakeDwordValue(2)},
    // Two backslashes: the line joined with the empty one still ends in one, and continues.
    {"[HKEY_CURRENT_USER\\S]\n\"x\"=dword:00000001\n\"x\"=dword:2\\\\\n\n", "S", "x",
     MakeDwordValue(1)},
};

// Every value of the file, key by key, but the one named.
std::vector<std::tuple<std::string, std::string, RegistryValue>> ValuesBesides(
    const RegFile& file, const std::string& key, const std::string& name) {
  // A value is left out only when both its key and its name match, compared as the registry does
  // without regard to case; the same name under another key stays in the list.
  std::vector<std::tuple<std::string, std::string, RegistryValue>> values;
  for (const std::string& k : file.KeyPaths())
    for (const auto& [n, value] : file.Values(k))
      if (!SameRegistryName(k, key) || !SameRegistryName(n, name)) values.emplace_back(k, n, value);
  return values;
}

TEST(RegFileTest, ContinuedLinesReadBackTheSameAfterWritingBack) {
  for (const ContinuedCase& c : kContinuedCases) {
    SCOPED_TRACE(c.text);
    RegFile file = RegFile::Parse(c.text);
    EXPECT_EQ(file.Find(c.key, c.name), c.expected);
    // No key is named "": every value of the file.
    EXPECT_EQ(ValuesBesides(RegFile::Parse(file.Serialise()), "", ""), ValuesBesides(file, "", ""));
  }
}

TEST(RegFileTest, ASaveAmongContinuedLinesTouchesOnlyItsOwnValue) {
  for (const ContinuedCase& c : kContinuedCases) {
    // Saves once into the key the file already has and once into one it lacks, so that both a new
    // value line and a new section have to get past the unfinished line.
    for (const std::string& key : {std::string(c.key), kKey}) {
      SCOPED_TRACE(std::string(c.text) + "\nsaved in " + key);
      // Parsed afresh for each key, so the first save does not alter the text the second one
      // meets.
      RegFile file = RegFile::Parse(c.text);
      ASSERT_TRUE(file.Set(key, "cal", MakeStringValue("-3")));
      RegFile reread = RegFile::Parse(file.Serialise());
      EXPECT_EQ(reread.Find(key, "cal"), MakeStringValue("-3"));
      // Compares the file in memory after the save with the one read back. A waiting line that
      // became complete through the save would show up here as a changed "x".
      EXPECT_EQ(ValuesBesides(reread, key, "cal"), ValuesBesides(file, key, "cal"));
    }
  }
}

TEST(RegFileTest, RefusesNamesTheLayoutCannotHold) {
  RegFile file;
  EXPECT_FALSE(file.Set(kKey, "two\nlines", MakeDwordValue(1)));
  // The length is given because a string made from the literal alone would end before the NUL.
  EXPECT_FALSE(file.Set(kKey, std::string("nul\0", 4), MakeDwordValue(1)));
  EXPECT_EQ(file.Find(kKey, "two\nlines"), std::nullopt);
}

TEST(RegFileTest, StartsAFileThatHasNone) {
  // An empty text is a valid start: it holds no keys, and the header appears on writing.
  RegFile file = RegFile::Parse("");
  EXPECT_FALSE(file.HasKey(kKey));
  file.AddKey(kKey);
  EXPECT_EQ(file.Serialise(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\n");
  // A byte-order mark and Windows line ends are read too.
  RegFile windows = RegFile::Parse(
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Halvane\\Sonabar]\r\n"
      "\"cal\"=\"-6\"\r\n");
  // Were the carriage return taken as part of the line, the text after the closing quote would
  // make the value unreadable.
  EXPECT_EQ(windows.Find(kKey, "cal"), MakeStringValue("-6"));
}

}  // namespace
