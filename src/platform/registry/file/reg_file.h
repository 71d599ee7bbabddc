// The per-user registry file in the Windows .reg text layout ("Windows Registry Editor
// Version 5.00"), kept as the text it was read from so that what we do not understand is
// written back as it stood.
//
//   [HKEY_CURRENT_USER\Software\Halvane\Sonabar]
//   "cal"=" 0"                    REG_SZ; only \ and " are escaped
//   "amber"=dword:00000001        REG_DWORD of four bytes
//   "x"=hex(2):41,00              REG_EXPAND_SZ, bytes as stored (UTF-8 and its NUL)
//   "y"=hex:01,02                 REG_BINARY; hex(N): for any other type N
//   @="..."                       the key's unnamed value
//
// Lines that do not read as one of these (comments, deletions, other roots, garbage) are
// kept verbatim; a value line ending in a backslash continues on the next line. Within a
// key the last line for a name wins, as on import.
//
// Reading is one pass over the text that remembers only where sections and value lines
// begin (twelve to sixteen bytes each), so time and memory stay a small multiple of the
// file's size whatever it holds. Changes are kept beside the text and applied in one pass
// by Serialise; until then Find sees them too.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/registry_value.h"

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

class RegFile {
 public:
  // UTF-8 text, with or without a byte-order mark; any line ends.
  static RegFile Parse(std::string text);
  // The text as read, with every change in place; new lines take the file's own line end.
  std::string Serialise() const;

  // Whether the key has a section of its own or is the parent of a key that has one.
  bool HasKey(const std::string& keyPath) const;
  // Adds an empty section for the key unless it has one.
  void AddKey(const std::string& keyPath);
  std::optional<RegistryValue> Find(const std::string& keyPath, const std::string& name) const;
  // Replaces the value in place (keeping the name's stored case) or appends it to the key,
  // adding the key when needed. False when the name cannot be written in this layout.
  bool Set(const std::string& keyPath, const std::string& name, const RegistryValue& value);

  // Every key under HKEY_CURRENT_USER and the values that Find would return for it.
  std::vector<std::string> KeyPaths() const;
  std::vector<std::pair<std::string, RegistryValue>> Values(const std::string& keyPath) const;

 private:
  struct Section {
    std::uint32_t header;      // where its header line starts
    std::uint32_t headerEnd;   // where that line's text ends
    std::uint32_t firstEntry;  // its value lines are entries_[firstEntry, next's firstEntry)
    std::uint32_t insertAt;    // where a new value line goes: after its last line of text
  };
  // A line (with its continuation lines) that reads as a value.
  struct Entry {
    std::uint32_t begin;
    std::uint32_t end;
  };
  // A value written since the text was read, with its line in our layout.
  struct Pending {
    std::string name;
    RegistryValue value;
    std::string line;
  };
  struct AddedSection {
    std::string keyPath;
    std::vector<Pending> values;
  };

  std::string_view EntryText(std::uint32_t entry) const;
  std::uint32_t EntriesEnd(std::size_t section) const;
  // The sections of the key in the text, first to last.
  const std::vector<std::uint32_t>& SectionsOf(const std::string& keyPath) const;
  // The last entry of the key that names `name`, if any.
  std::optional<std::uint32_t> FindEntry(const std::string& keyPath, const std::string& name) const;
  Pending* FindPending(const std::string& keyPath, const std::string& name);
  const Pending* FindPending(const std::string& keyPath, const std::string& name) const;
  bool HasPendingChanges() const;

  std::string text_;
  std::string lineEnd_ = "\n";
  bool hasHeaderLine_ = false;
  std::vector<Section> sections_;
  std::vector<Entry> entries_;

  std::map<std::uint32_t, Pending> rewritten_;               // by entry
  std::vector<std::pair<std::uint32_t, Pending>> appended_;  // by section of the text
  std::vector<AddedSection> addedSections_;                  // after the text, in order

  // The sections of the key last asked about: a load asks about one key many times.
  mutable std::string cachedKey_;
  mutable std::vector<std::uint32_t> cachedSections_;
  mutable bool cacheValid_ = false;
};

// The canonical line for one value, or nothing when the name cannot be written.
std::optional<std::string> FormatRegValueLine(const std::string& name, const RegistryValue& value);
