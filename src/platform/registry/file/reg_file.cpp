#include "platform/registry/file/reg_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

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

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameFolded(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

bool StartsWithFolded(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameFolded(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSectionHeader(std::string_view line) {
  std::string_view t = Trim(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

bool LooksLikeValueLine(std::string_view line) {
  std::string_view t = TrimLeft(line);
  return !t.empty() && (t.front() == '"' || t.front() == '@');
}

// The path a section header names below HKEY_CURRENT_USER, before its parts are tidied;
// nothing for a header of another root.
std::optional<std::string_view> HeaderPath(std::string_view header) {
  std::string_view inner = Trim(header);
  inner = inner.substr(1, inner.size() - 2);
  if (!StartsWithFolded(inner, kRootPrefix)) return std::nullopt;
  return inner.substr(kRootPrefix.size());
}

// Calls `part` for each non-empty part of a backslash-separated path, in order, until it
// returns false; false when it did.
template <typename Part>
bool EachPathPart(std::string_view path, Part part) {
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && !part(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

// The header's key with empty parts dropped, into `path` (reused between calls); false
// when it names no key of ours.
bool HeaderKeyPath(std::string_view header, std::string& path) {
  path.clear();
  std::optional<std::string_view> inner = HeaderPath(header);
  if (!inner) return false;
  EachPathPart(*inner, [&](std::string_view part) {
    if (!path.empty()) path += '\\';
    path.append(part);
    return true;
  });
  return !path.empty();
}

// Whether the header names `keyPath` exactly, or (unless `exact`) a key below it.
bool HeaderNamesKey(std::string_view header, std::string_view keyPath, bool exact,
                    std::string& path) {
  if (!HeaderKeyPath(header, path)) return false;
  if (SameFolded(path, keyPath)) return true;
  return !exact && path.size() > keyPath.size() && path[keyPath.size()] == '\\' &&
         SameFolded(std::string_view(path).substr(0, keyPath.size()), keyPath);
}

// Reads a quoted text at the start of `s` (only \\ and \" escaped) into `text` and moves
// past it.
bool ReadQuoted(std::string_view& s, std::string& text) {
  text.clear();
  if (s.empty() || s.front() != '"') return false;
  std::size_t i = 1;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    }
    if (c == '\\') {
      if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return false;
      text += s[i + 1];
      i += 2;
      continue;
    }
    text += c;
    ++i;
  }
  return false;
}

bool ReadHexList(std::string_view s, std::vector<BYTE>& bytes) {
  bytes.clear();
  s = Trim(s);
  if (s.empty()) return true;
  std::size_t start = 0;
  while (true) {
    std::size_t end = s.find(',', start);
    std::string_view item =
        Trim(s.substr(start, end == std::string_view::npos ? s.npos : end - start));
    if (item.empty() || item.size() > 2) return false;
    int value = 0;
    for (char c : item) {
      int digit = HexDigit(c);
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    bytes.push_back(static_cast<BYTE>(value));
    if (end == std::string_view::npos) return true;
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

// Reads the data after '=' into `value`, reusing its storage and `scratch`.
bool ReadData(std::string_view s, RegistryValue& value, std::string& scratch) {
  s = TrimRight(s);
  if (!s.empty() && s.front() == '"') {
    if (!ReadQuoted(s, scratch) || !s.empty()) return false;
    value.type = REG_SZ;
    value.data.assign(scratch.begin(), scratch.end());
    value.data.push_back(0);
    return true;
  }
  if (StartsWithFolded(s, "dword:")) {
    std::optional<DWORD> number = ReadHexNumber(s.substr(6));
    if (!number) return false;
    value.type = REG_DWORD;
    value.data = {static_cast<BYTE>(*number), static_cast<BYTE>(*number >> 8),
                  static_cast<BYTE>(*number >> 16), static_cast<BYTE>(*number >> 24)};
    return true;
  }
  if (!StartsWithFolded(s, "hex")) return false;
  s.remove_prefix(3);
  DWORD type = REG_BINARY;
  if (!s.empty() && s.front() == '(') {
    std::size_t close = s.find(')');
    if (close == std::string_view::npos) return false;
    std::optional<DWORD> number = ReadHexNumber(s.substr(1, close - 1));
    if (!number) return false;
    type = *number;
    s.remove_prefix(close + 1);
  }
  if (s.empty() || s.front() != ':') return false;
  value.type = type;
  return ReadHexList(s.substr(1), value.data);
}

// A logical value line with its continuations already joined.
bool ReadValueLine(std::string_view line, std::string& name, RegistryValue& value,
                   std::string& scratch) {
  std::string_view s = TrimLeft(line);
  if (!s.empty() && s.front() == '@') {
    name.clear();
    s.remove_prefix(1);
  } else if (!ReadQuoted(s, name)) {
    return false;
  }
  s = TrimLeft(s);
  if (s.empty() || s.front() != '=') return false;
  return ReadData(TrimLeft(s.substr(1)), value, scratch);
}

// Whether the logical value line carries `name`, compared without regard to case and
// without unescaping into a copy.
bool LineNamesValue(std::string_view line, std::string_view name) {
  std::string_view s = TrimLeft(line);
  if (!s.empty() && s.front() == '@') return name.empty();
  std::size_t at = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') return at == name.size();
    if (c == '\\') {
      if (++i >= s.size()) return false;
      c = s[i];
    }
    if (at == name.size() || FoldCase(c) != FoldCase(name[at])) return false;
    ++at;
  }
  return false;
}

// One physical line from `pos`: its text without the line end, and where the next begins.
struct PhysicalLine {
  std::string_view text;
  std::size_t next;
  bool ended;  // by a line end, rather than by the end of the text
};

PhysicalLine LineAt(std::string_view text, std::size_t pos) {
  const void* found = std::memchr(text.data() + pos, '\n', text.size() - pos);
  std::size_t end =
      found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
  std::string_view line = text.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return {line, found ? end + 1 : end, found != nullptr};
}

// The logical line of a value spread over physical lines: each continuation's backslash
// dropped and the next line's text, trimmed, put in its place.
// Every line end in `raw` starts a continuation, the last of them possibly empty.
void JoinContinuations(std::string_view raw, std::string& joined) {
  PhysicalLine line = LineAt(raw, 0);
  joined.assign(TrimRight(line.text));
  while (line.ended) {
    line = LineAt(raw, line.next);
    joined.pop_back();
    joined.append(Trim(line.text));
  }
}

// The value's logical line: `raw` itself when it is one physical line, else its lines
// joined into `joined`. A continuation may fall anywhere, even inside the name.
std::string_view LogicalLine(std::string_view raw, std::string& joined) {
  if (raw.find('\n') == std::string_view::npos) return raw;
  JoinContinuations(raw, joined);
  return joined;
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

// The last complete line of `text`, which ends with a line end, without that line end.
std::string_view LastLine(std::string_view text) {
  text.remove_suffix(1);
  std::size_t start = text.rfind('\n');
  std::string_view last = text.substr(start == std::string_view::npos ? 0 : start + 1);
  if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
  return last;
}

// Whether a new section written after `text` (empty or ending with a line end) wants a
// blank line before it, as regedit writes them: not after a blank line, and not after a
// line ending in a backslash, which the blank line would continue and so change.
bool WantsBlankLineBefore(std::string_view text) {
  if (text.empty()) return false;
  std::string_view last = TrimRight(LastLine(text));
  return !last.empty() && !last.ends_with('\\');
}

}  // namespace

std::optional<std::string> FormatRegValueLine(const std::string& name, const RegistryValue& value) {
  if (!WritableAsQuotedText(name)) return std::nullopt;
  std::string line = name.empty() ? std::string("@") : Quoted(name);
  line += '=';
  line += FormatData(value);
  return line;
}

RegFile RegFile::Parse(std::string text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (std::string_view(text).substr(0, kBom.size()) == kBom) text.erase(0, kBom.size());
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("settings file too large");

  RegFile file;
  file.text_ = std::move(text);
  const std::string_view t = file.text_;
  if (std::size_t firstEnd = t.find('\n');
      firstEnd != std::string_view::npos && firstEnd > 0 && t[firstEnd - 1] == '\r')
    file.lineEnd_ = "\r\n";

  // Scratch space reused for every line, so reading allocates nothing per line.
  std::string joined;
  std::string name;
  std::string scratch;
  RegistryValue value;

  const auto offset = [](std::size_t at) { return static_cast<std::uint32_t>(at); };
  std::size_t pos = 0;
  while (pos < t.size()) {
    const PhysicalLine line = LineAt(t, pos);
    if (IsSectionHeader(line.text)) {
      file.sections_.push_back(Section{offset(pos), offset(pos + line.text.size()),
                                       offset(file.entries_.size()), offset(line.next)});
      pos = line.next;
      continue;
    }
    if (file.sections_.empty()) {
      if (Trim(line.text) == kRegFileHeader) file.hasHeaderLine_ = true;
      pos = line.next;
      continue;
    }
    Section& section = file.sections_.back();
    if (!LooksLikeValueLine(line.text)) {
      if (!Trim(line.text).empty()) section.insertAt = offset(line.next);
      pos = line.next;
      continue;
    }
    // A value line, continued while it ends in a backslash and a line other than a section
    // header follows.
    std::size_t end = pos + line.text.size();
    std::size_t next = line.next;
    std::string_view logical = TrimRight(line.text);
    bool continued = false;
    while (!logical.empty() && logical.back() == '\\' && next < t.size()) {
      const PhysicalLine more = LineAt(t, next);
      if (IsSectionHeader(more.text)) break;
      if (!continued) joined.assign(logical);
      continued = true;
      joined.pop_back();
      joined.append(Trim(more.text));
      logical = joined;
      end = next + more.text.size();
      next = more.next;
    }
    if (ReadValueLine(logical, name, value, scratch))
      file.entries_.push_back(Entry{offset(pos), offset(end)});
    // A new line after a value that still ends in a backslash, even joined with an empty
    // last line, would be read as its continuation.
    section.insertAt = offset(logical.ends_with('\\') ? pos : next);
    pos = next;
  }
  return file;
}

std::string_view RegFile::EntryText(std::uint32_t entry) const {
  const Entry& e = entries_[entry];
  return std::string_view(text_).substr(e.begin, e.end - e.begin);
}

std::uint32_t RegFile::EntriesEnd(std::size_t section) const {
  return section + 1 < sections_.size() ? sections_[section + 1].firstEntry
                                        : static_cast<std::uint32_t>(entries_.size());
}

const std::vector<std::uint32_t>& RegFile::SectionsOf(const std::string& keyPath) const {
  if (cacheValid_ && cachedKey_ == keyPath) return cachedSections_;
  cachedSections_.clear();
  const std::string_view text = text_;
  std::string path;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (HeaderNamesKey(text.substr(s.header, s.headerEnd - s.header), keyPath, true, path))
      cachedSections_.push_back(static_cast<std::uint32_t>(i));
  }
  cachedKey_ = keyPath;
  cacheValid_ = true;
  return cachedSections_;
}

std::optional<std::uint32_t> RegFile::FindEntry(const std::string& keyPath,
                                                const std::string& name) const {
  const std::vector<std::uint32_t>& sections = SectionsOf(keyPath);
  std::string joined;
  for (auto s = sections.rbegin(); s != sections.rend(); ++s) {
    for (std::uint32_t e = EntriesEnd(*s); e > sections_[*s].firstEntry; --e)
      if (LineNamesValue(LogicalLine(EntryText(e - 1), joined), name)) return e - 1;
  }
  return std::nullopt;
}

const RegFile::Pending* RegFile::FindPending(const std::string& keyPath,
                                             const std::string& name) const {
  for (const AddedSection& added : addedSections_) {
    if (!SameRegistryName(added.keyPath, keyPath)) continue;
    for (const Pending& p : added.values)
      if (SameRegistryName(p.name, name)) return &p;
  }
  std::string path;
  for (const auto& [section, p] : appended_) {
    const Section& s = sections_[section];
    if (SameRegistryName(p.name, name) &&
        HeaderNamesKey(std::string_view(text_).substr(s.header, s.headerEnd - s.header), keyPath,
                       true, path))
      return &p;
  }
  return nullptr;
}

RegFile::Pending* RegFile::FindPending(const std::string& keyPath, const std::string& name) {
  return const_cast<Pending*>(std::as_const(*this).FindPending(keyPath, name));
}

bool RegFile::HasPendingChanges() const {
  return !rewritten_.empty() || !appended_.empty() || !addedSections_.empty();
}

std::optional<RegistryValue> RegFile::Find(const std::string& keyPath,
                                           const std::string& name) const {
  if (const Pending* pending = FindPending(keyPath, name)) return pending->value;
  std::optional<std::uint32_t> entry = FindEntry(keyPath, name);
  if (!entry) return std::nullopt;
  if (auto it = rewritten_.find(*entry); it != rewritten_.end()) return it->second.value;
  std::string joined;
  std::string storedName;
  std::string scratch;
  RegistryValue value;
  ReadValueLine(LogicalLine(EntryText(*entry), joined), storedName, value, scratch);
  return value;
}

bool RegFile::HasKey(const std::string& keyPath) const {
  // A key also exists as the parent of any key below it.
  const std::string_view text = text_;
  std::string path;
  for (const Section& s : sections_)
    if (HeaderNamesKey(text.substr(s.header, s.headerEnd - s.header), keyPath, false, path))
      return true;
  for (const AddedSection& added : addedSections_) {
    std::string header = "[";
    header += kRootPrefix;
    header += added.keyPath;
    header += ']';
    if (HeaderNamesKey(header, keyPath, false, path)) return true;
  }
  return false;
}

void RegFile::AddKey(const std::string& keyPath) {
  if (!SectionsOf(keyPath).empty()) return;
  for (const AddedSection& added : addedSections_)
    if (SameRegistryName(added.keyPath, keyPath)) return;
  addedSections_.push_back(AddedSection{keyPath, {}});
}

bool RegFile::Set(const std::string& keyPath, const std::string& name, const RegistryValue& value) {
  std::optional<std::string> line = FormatRegValueLine(name, value);
  if (!line) return false;
  if (Pending* pending = FindPending(keyPath, name)) {
    std::optional<std::string> rewritten = FormatRegValueLine(pending->name, value);
    if (!rewritten) return false;
    pending->value = value;
    pending->line = std::move(*rewritten);
    return true;
  }
  if (std::optional<std::uint32_t> entry = FindEntry(keyPath, name)) {
    // Rewritten under the name as it is stored.
    std::string joined;
    std::string storedName;
    std::string scratch;
    RegistryValue stored;
    ReadValueLine(LogicalLine(EntryText(*entry), joined), storedName, stored, scratch);
    std::optional<std::string> rewritten = FormatRegValueLine(storedName, value);
    if (!rewritten) return false;
    rewritten_[*entry] = Pending{std::move(storedName), value, std::move(*rewritten)};
    return true;
  }
  const std::vector<std::uint32_t>& sections = SectionsOf(keyPath);
  if (!sections.empty()) {
    appended_.emplace_back(sections.back(), Pending{name, value, std::move(*line)});
    return true;
  }
  AddKey(keyPath);
  for (AddedSection& added : addedSections_)
    if (SameRegistryName(added.keyPath, keyPath))
      added.values.push_back(Pending{name, value, std::move(*line)});
  return true;
}

std::string RegFile::Serialise() const {
  std::string out;
  out.reserve(text_.size() + 64 * (rewritten_.size() + appended_.size() + 1));
  if (!hasHeaderLine_) {
    out += kRegFileHeader;
    out += lineEnd_;
    out += lineEnd_;
  }
  // Each change as a splice of the text: what to cut at a place and what to put there.
  // Lines appended at a place go before a value rewritten at the same place.
  struct Splice {
    std::uint32_t at;
    std::uint32_t cut;
    int order;
    const std::string* line;
  };
  std::vector<Splice> splices;
  splices.reserve(rewritten_.size() + appended_.size());
  for (const auto& [section, p] : appended_)
    splices.push_back(Splice{sections_[section].insertAt, 0, 0, &p.line});
  for (const auto& [entry, p] : rewritten_)
    splices.push_back(
        Splice{entries_[entry].begin, entries_[entry].end - entries_[entry].begin, 1, &p.line});
  std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });

  std::size_t copied = 0;
  for (const Splice& splice : splices) {
    out.append(text_, copied, splice.at - copied);
    copied = splice.at + splice.cut;
    if (splice.cut != 0) {
      out += *splice.line;
      continue;
    }
    // A whole new line; at the very end of a text that lacks a final line end, it needs one
    // first.
    if (!out.empty() && out.back() != '\n') out += lineEnd_;
    out += *splice.line;
    out += lineEnd_;
  }
  out.append(text_, copied, std::string::npos);

  for (const AddedSection& added : addedSections_) {
    if (!out.empty() && out.back() != '\n') out += lineEnd_;
    if (WantsBlankLineBefore(out)) out += lineEnd_;
    out += '[';
    out += kRootPrefix;
    out += added.keyPath;
    out += ']';
    out += lineEnd_;
    for (const Pending& p : added.values) {
      out += p.line;
      out += lineEnd_;
    }
  }
  return out;
}

std::vector<std::string> RegFile::KeyPaths() const {
  if (HasPendingChanges()) return Parse(Serialise()).KeyPaths();
  std::vector<std::string> paths;
  const std::string_view text = text_;
  std::string path;
  for (const Section& s : sections_) {
    if (!HeaderKeyPath(text.substr(s.header, s.headerEnd - s.header), path)) continue;
    bool seen = std::any_of(paths.begin(), paths.end(),
                            [&](const std::string& p) { return SameRegistryName(p, path); });
    if (!seen) paths.push_back(path);
  }
  return paths;
}

std::vector<std::pair<std::string, RegistryValue>> RegFile::Values(
    const std::string& keyPath) const {
  if (HasPendingChanges()) return Parse(Serialise()).Values(keyPath);
  std::vector<std::pair<std::string, RegistryValue>> values;
  std::string joined;
  std::string name;
  std::string scratch;
  RegistryValue value;
  for (std::uint32_t s : SectionsOf(keyPath)) {
    for (std::uint32_t e = sections_[s].firstEntry; e < EntriesEnd(s); ++e) {
      ReadValueLine(LogicalLine(EntryText(e), joined), name, value, scratch);
      bool seen = std::any_of(values.begin(), values.end(),
                              [&](const auto& v) { return SameRegistryName(v.first, name); });
      if (!seen) values.emplace_back(name, *Find(keyPath, name));
    }
  }
  return values;
}
