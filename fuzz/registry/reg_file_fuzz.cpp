// Any bytes as a settings file: parsing never fails, and what it read survives being
// written back, being read again, and being rewritten value by value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/file/reg_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void RequireSameValues(const RegFile& a, const RegFile& b) {
  Require(a.KeyPaths() == b.KeyPaths());
  for (const std::string& key : a.KeyPaths()) Require(a.Values(key) == b.Values(key));
}

struct StoredValue {
  std::string key;
  std::string name;
  RegistryValue value;
  bool operator==(const StoredValue&) const = default;
};

// Every value of the file but one, so that a value gained shows as well as one changed.
std::vector<StoredValue> ValuesBesides(const RegFile& file, const std::string& key,
                                       const std::string& name) {
  std::vector<StoredValue> values;
  for (const std::string& k : file.KeyPaths())
    for (auto& [n, value] : file.Values(k))
      if (!SameRegistryName(k, key) || !SameRegistryName(n, name))
        values.push_back(StoredValue{k, n, std::move(value)});
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegFile parsed = RegFile::Parse(std::string(text));
  RegFile reparsed = RegFile::Parse(parsed.Serialise());
  RequireSameValues(parsed, reparsed);

  // Every value written afresh in our own layout reads back the same.
  RegFile rewritten;
  for (const std::string& key : parsed.KeyPaths())
    for (const auto& [name, value] : parsed.Values(key)) {
      if (!rewritten.Set(key, name, value)) continue;  // a name the layout cannot hold
      Require(RegFile::Parse(rewritten.Serialise()).Find(key, name) == value);
    }

  // A save into the file as it stands changes that value and no other.
  const std::string key = "Software\\Halvane\\Sonabar";
  const RegistryValue written = MakeDwordValue(0x12345678);
  RegFile saved = RegFile::Parse(std::string(text));
  Require(saved.Set(key, "cal", written));
  RegFile afterSave = RegFile::Parse(saved.Serialise());
  Require(afterSave.Find(key, "cal") == written);
  Require(ValuesBesides(afterSave, key, "cal") == ValuesBesides(parsed, key, "cal"));
  return 0;
}
