// The per-user registry file in the Windows .reg text layout ("Windows Registry Editor
// Version 5.00"), held line by line so that what we do not understand is written back as
// it stood.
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
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/registry_value.h"

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";

class RegFile {
 public:
  static RegFile Parse(std::string_view text);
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
  struct Line {
    std::string raw;                  // the text as it stands, continuation lines included
    std::optional<std::string> name;  // set when the line reads as a value
    RegistryValue value;
  };
  struct Section {
    std::optional<std::string> keyPath;  // set for a key under HKEY_CURRENT_USER
    std::string header;
    std::vector<Line> lines;
  };

  bool HasSection(const std::string& keyPath) const;
  Line* FindLine(const std::string& keyPath, const std::string& name);
  const Line* FindLine(const std::string& keyPath, const std::string& name) const;

  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
};

// The canonical line for one value, or nothing when the name cannot be written.
std::optional<std::string> FormatRegValueLine(const std::string& name, const RegistryValue& value);
