#include "platform/registry/file/reg_file.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view kRootPrefix = "HKEY_CURRENT_USER\\";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithFolded(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         SameRegistryName(std::string(s.substr(0, prefix.size())), std::string(prefix));
}

// Splits a key path into its parts, dropping empty ones; nothing when none is left.
std::optional<std::string> NormaliseKeyPath(std::string_view path) {
  std::string result;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      if (!result.empty()) result += '\\';
      result.append(path.substr(start, end - start));
    }
    start = end + 1;
  }
  if (result.empty()) return std::nullopt;
  return result;
}

// The key under HKEY_CURRENT_USER that a section header names, if it names one.
std::optional<std::string> SectionKeyPath(std::string_view header) {
  std::string_view inner = Trim(header);
  if (inner.size() < 2 || inner.front() != '[' || inner.back() != ']') return std::nullopt;
  inner = inner.substr(1, inner.size() - 2);
  if (!StartsWithFolded(inner, kRootPrefix)) return std::nullopt;
  return NormaliseKeyPath(inner.substr(kRootPrefix.size()));
}

bool IsSectionHeader(std::string_view line) {
  std::string_view t = Trim(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

bool LooksLikeValueLine(std::string_view line) {
  std::string_view t = TrimLeft(line);
  return !t.empty() && (t.front() == '"' || t.front() == '@');
}

// Reads a quoted text at the start of `s` (only \\ and \" escaped) and moves past it.
std::optional<std::string> ReadQuoted(std::string_view& s) {
  if (s.empty() || s.front() != '"') return std::nullopt;
  std::string text;
  std::size_t i = 1;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return text;
    }
    if (c == '\\') {
      if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return std::nullopt;
      text += s[i + 1];
      i += 2;
      continue;
    }
    text += c;
    ++i;
  }
  return std::nullopt;
}

std::optional<std::vector<BYTE>> ReadHexList(std::string_view s) {
  std::vector<BYTE> bytes;
  s = Trim(s);
  if (s.empty()) return bytes;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find(',', start);
    std::string_view item =
        Trim(s.substr(start, end == std::string_view::npos ? s.npos : end - start));
    if (item.empty() || item.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : item) {
      int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<BYTE>(value));
    if (end == std::string_view::npos) return bytes;
    start = end + 1;
  }
}

std::optional<DWORD> ReadHexNumber(std::string_view s) {
  if (s.empty() || s.size() > 8) return std::nullopt;
  DWORD value = 0;
  for (char c : s) {
    int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<DWORD>(digit);
  }
  return value;
}

std::optional<RegistryValue> ReadData(std::string_view s) {
  s = TrimRight(s);
  if (!s.empty() && s.front() == '"') {
    std::optional<std::string> text = ReadQuoted(s);
    if (!text || !s.empty()) return std::nullopt;
    return MakeStringValue(*text);
  }
  if (StartsWithFolded(s, "dword:")) {
    std::optional<DWORD> number = ReadHexNumber(s.substr(6));
    if (!number) return std::nullopt;
    return MakeDwordValue(*number);
  }
  if (!StartsWithFolded(s, "hex")) return std::nullopt;
  s.remove_prefix(3);
  DWORD type = REG_BINARY;
  if (!s.empty() && s.front() == '(') {
    std::size_t close = s.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::optional<DWORD> number = ReadHexNumber(s.substr(1, close - 1));
    if (!number) return std::nullopt;
    type = *number;
    s.remove_prefix(close + 1);
  }
  if (s.empty() || s.front() != ':') return std::nullopt;
  std::optional<std::vector<BYTE>> bytes = ReadHexList(s.substr(1));
  if (!bytes) return std::nullopt;
  return RegistryValue{type, std::move(*bytes)};
}

// A logical value line with its continuations already joined.
std::optional<std::pair<std::string, RegistryValue>> ReadValueLine(std::string_view line) {
  std::string_view s = TrimLeft(line);
  std::string name;
  if (!s.empty() && s.front() == '@') {
    s.remove_prefix(1);
  } else {
    std::optional<std::string> quoted = ReadQuoted(s);
    if (!quoted) return std::nullopt;
    name = std::move(*quoted);
  }
  s = TrimLeft(s);
  if (s.empty() || s.front() != '=') return std::nullopt;
  std::optional<RegistryValue> value = ReadData(TrimLeft(s.substr(1)));
  if (!value) return std::nullopt;
  return std::make_pair(std::move(name), std::move(*value));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Between double quotes, with only \ and " escaped.
std::string Quoted(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

bool WritableAsQuotedText(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

const char* const kHexDigits = "0123456789abcdef";

std::string HexNumber(DWORD number, int minDigits) {
  std::string digits;
  while (number != 0 || static_cast<int>(digits.size()) < minDigits) {
    digits.insert(digits.begin(), kHexDigits[number & 0xF]);
    number >>= 4;
  }
  return digits;
}

std::string HexList(const std::vector<BYTE>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ',';
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 0xF];
  }
  return out;
}

std::string FormatData(const RegistryValue& value) {
  const std::vector<BYTE>& data = value.data;
  if (value.type == REG_SZ && !data.empty() && data.back() == 0) {
    std::string text(data.begin(), data.end() - 1);
    if (WritableAsQuotedText(text)) return Quoted(text);
  }
  if (value.type == REG_DWORD && data.size() == 4) {
    DWORD number = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
                   static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
    std::string out = "dword:";
    out += HexNumber(number, 8);
    return out;
  }
  std::string out = "hex";
  if (value.type != REG_BINARY) {
    out += '(';
    out += HexNumber(value.type, 1);
    out += ')';
  }
  out += ':';
  out += HexList(data);
  return out;
}

}  // namespace

std::optional<std::string> FormatRegValueLine(const std::string& name, const RegistryValue& value) {
  if (!WritableAsQuotedText(name)) return std::nullopt;
  std::string line = name.empty() ? std::string("@") : Quoted(name);
  line += '=';
  line += FormatData(value);
  return line;
}

RegFile RegFile::Parse(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

  RegFile file;
  std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view first = lines[i];
    if (IsSectionHeader(first)) {
      file.sections_.push_back(Section{SectionKeyPath(first), std::string(first), {}});
      continue;
    }
    if (file.sections_.empty()) {
      file.preamble_.emplace_back(first);
      continue;
    }
    Line line{std::string(first), std::nullopt, {}};
    if (LooksLikeValueLine(first)) {
      std::string joined(TrimRight(first));
      while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size() &&
             !IsSectionHeader(lines[i + 1])) {
        joined.pop_back();
        ++i;
        joined.append(TrimRight(TrimLeft(lines[i])));
        line.raw += '\n';
        line.raw.append(lines[i]);
      }
      if (auto parsed = ReadValueLine(joined)) {
        line.name = std::move(parsed->first);
        line.value = std::move(parsed->second);
      }
    }
    file.sections_.back().lines.push_back(std::move(line));
  }
  return file;
}

std::string RegFile::Serialise() const {
  std::string out;
  bool hasHeader = std::any_of(preamble_.begin(), preamble_.end(),
                               [](const std::string& l) { return Trim(l) == kRegFileHeader; });
  if (!hasHeader) {
    out += kRegFileHeader;
    out += "\n\n";
  }
  for (const std::string& line : preamble_) out += line + "\n";
  for (const Section& section : sections_) {
    out += section.header + "\n";
    for (const Line& line : section.lines) out += line.raw + "\n";
  }
  return out;
}

bool RegFile::HasSection(const std::string& keyPath) const {
  return std::any_of(sections_.begin(), sections_.end(), [&](const Section& s) {
    return s.keyPath && SameRegistryName(*s.keyPath, keyPath);
  });
}

bool RegFile::HasKey(const std::string& keyPath) const {
  // A key also exists as the parent of any key below it.
  return std::any_of(sections_.begin(), sections_.end(), [&](const Section& s) {
    return s.keyPath &&
           (SameRegistryName(*s.keyPath, keyPath) ||
            (s.keyPath->size() > keyPath.size() && (*s.keyPath)[keyPath.size()] == '\\' &&
             SameRegistryName(s.keyPath->substr(0, keyPath.size()), keyPath)));
  });
}

void RegFile::AddKey(const std::string& keyPath) {
  if (HasSection(keyPath)) return;
  // A blank line between sections, as regedit writes them.
  if (!sections_.empty()) {
    std::vector<Line>& last = sections_.back().lines;
    if (last.empty() || !Trim(last.back().raw).empty()) last.push_back(Line{"", std::nullopt, {}});
  } else if (preamble_.empty() || !Trim(preamble_.back()).empty()) {
    if (preamble_.empty()) preamble_.emplace_back(kRegFileHeader);
    preamble_.emplace_back();
  }
  std::string header = "[";
  header += kRootPrefix;
  header += keyPath;
  header += ']';
  sections_.push_back(Section{keyPath, std::move(header), {}});
}

const RegFile::Line* RegFile::FindLine(const std::string& keyPath, const std::string& name) const {
  for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
    if (!section->keyPath || !SameRegistryName(*section->keyPath, keyPath)) continue;
    for (auto line = section->lines.rbegin(); line != section->lines.rend(); ++line)
      if (line->name && SameRegistryName(*line->name, name)) return &*line;
  }
  return nullptr;
}

RegFile::Line* RegFile::FindLine(const std::string& keyPath, const std::string& name) {
  return const_cast<Line*>(std::as_const(*this).FindLine(keyPath, name));
}

std::optional<RegistryValue> RegFile::Find(const std::string& keyPath,
                                           const std::string& name) const {
  const Line* line = FindLine(keyPath, name);
  if (!line) return std::nullopt;
  return line->value;
}

bool RegFile::Set(const std::string& keyPath, const std::string& name, const RegistryValue& value) {
  if (Line* line = FindLine(keyPath, name)) {
    std::optional<std::string> raw = FormatRegValueLine(*line->name, value);
    if (!raw) return false;
    line->raw = std::move(*raw);
    line->value = value;
    return true;
  }
  std::optional<std::string> raw = FormatRegValueLine(name, value);
  if (!raw) return false;
  AddKey(keyPath);
  auto section = std::find_if(sections_.rbegin(), sections_.rend(), [&](const Section& s) {
    return s.keyPath && SameRegistryName(*s.keyPath, keyPath);
  });
  // After the section's last line of text, so the blank line before the next section stays.
  std::vector<Line>& lines = section->lines;
  auto at = lines.end();
  while (at != lines.begin() && Trim(std::prev(at)->raw).empty()) --at;
  // A last line that ends in a continuation would swallow ours on the next read.
  if (at != lines.begin() && LooksLikeValueLine(std::prev(at)->raw) &&
      TrimRight(std::prev(at)->raw).ends_with('\\'))
    --at;
  lines.insert(at, Line{std::move(*raw), name, value});
  return true;
}

std::vector<std::string> RegFile::KeyPaths() const {
  std::vector<std::string> paths;
  for (const Section& section : sections_) {
    if (!section.keyPath) continue;
    bool seen = std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
      return SameRegistryName(p, *section.keyPath);
    });
    if (!seen) paths.push_back(*section.keyPath);
  }
  return paths;
}

std::vector<std::pair<std::string, RegistryValue>> RegFile::Values(
    const std::string& keyPath) const {
  std::vector<std::pair<std::string, RegistryValue>> values;
  for (const Section& section : sections_) {
    if (!section.keyPath || !SameRegistryName(*section.keyPath, keyPath)) continue;
    for (const Line& line : section.lines) {
      if (!line.name) continue;
      bool seen = std::any_of(values.begin(), values.end(),
                              [&](const auto& v) { return SameRegistryName(v.first, *line.name); });
      if (!seen) values.emplace_back(*line.name, *Find(keyPath, *line.name));
    }
  }
  return values;
}
