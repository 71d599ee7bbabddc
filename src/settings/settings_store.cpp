#include "settings/settings_store.h"

#include <cstdint>

#include "metering/meter_mode.h"
#include "platform/registry/registry.h"
#include "settings/password_digest.h"

namespace sonabar {

namespace {

// A value that is missing (as on a first start) or cannot be read takes its fallback. A
// missing one is asked about first rather than read and caught: unwinding brings in pages
// of every library on the way, for nothing.
template <typename T, typename Read>
T ReadOr(TRegistry& reg, const char* name, Read read, T fallback) {
  if (!reg.ValueExists(name)) return fallback;
  try {
    return read(reg, name);
  } catch (const ERegistryException&) {
    return fallback;
  }
}

std::string ReadText(TRegistry& reg, const char* name) { return reg.ReadString(name); }

bool ReadFlag(TRegistry& reg, const char* name) { return reg.ReadBool(name); }

int ReadNumber(TRegistry& reg, const char* name) { return reg.ReadInteger(name); }

std::uint32_t ReadColour(TRegistry& reg, const char* name) {
  return static_cast<std::uint32_t>(reg.ReadInteger(name));
}

void WriteColour(TRegistry& reg, const char* name, std::uint32_t colour) {
  reg.WriteInteger(name, static_cast<int>(static_cast<std::int32_t>(colour)));
}

// Closes the key however the save ends.
class OpenedKey {
 public:
  explicit OpenedKey(RegistryBackend& backend) : reg_(backend) {
    // The saves do not check the open: with no key every write fails and raises.
    opened_ = reg_.OpenKey(kSettingsKey, true);
  }
  ~OpenedKey() { reg_.CloseKey(); }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;
  TRegistry& reg() { return reg_; }
  bool opened() const { return opened_; }

 private:
  TRegistry reg_;
  bool opened_ = false;
};

}  // namespace

bool LoadSettings(MeterSettings& settings, RegistryBackend& registry) {
  settings = MeterSettings{};
  OpenedKey key(registry);
  if (key.opened()) {
    TRegistry& reg = key.reg();
    const std::uint32_t lime = 0x00FF00;
    settings.cal = ReadOr(reg, "cal", ReadText, std::string());
    settings.amber = ReadOr(reg, "amber", ReadFlag, true);
    settings.password = ReadOr(reg, "password", ReadText, std::string());
    settings.decay = ReadOr(reg, "decay", ReadText, std::string("2"));
    settings.OnTop = ReadOr(reg, "OnTop", ReadFlag, false);
    settings.PeakHold = ReadOr(reg, "PeakHold", ReadFlag, false);
    settings.dbScale = ReadOr(reg, "dbScale", ReadFlag, false);
    settings.Msix = ReadOr(reg, "Msix", ReadFlag, true);
    settings.Locked = ReadOr(reg, "Locked", ReadFlag, false);
    settings.ABLR = ReadOr(reg, "ABLR", ReadFlag, false);
    settings.Acolor = ReadOr(reg, "Acolor", ReadColour, lime);
    settings.Bcolor = ReadOr(reg, "Bcolor", ReadColour, lime);
    settings.Mcolor = ReadOr(reg, "Mcolor", ReadColour, lime);
    settings.Scolor = ReadOr(reg, "Scolor", ReadColour, lime);
    settings.showMS = ReadOr(reg, "showMS", ReadFlag, true);
    settings.left = ReadOr(reg, "left", ReadNumber, 200);
    settings.top = ReadOr(reg, "top", ReadNumber, 200);
    // Read after every other value, so a store from before the choice of input and of the
    // way of measuring reads as it always did.
    settings.input = ReadOr(reg, "input", ReadText, std::string());
    settings.mode = static_cast<std::int32_t>(MeterModeFrom(ReadOr(reg, "mode", ReadNumber, 0)));
  }
  // Moved in whole: GCC 12 misreads a plain assignment of a literal here (-Wrestrict).
  if (settings.cal.empty()) settings.cal = std::string(" 0");
  if (settings.decay.empty()) settings.decay = std::string("2");
  return key.opened();
}

void SaveSettings(MeterSettings& settings, RegistryBackend& registry, bool lockState,
                  const std::string& newPasswordText) {
  // The digest comes first, so that the save is one update; it becomes the settings'
  // password only once the save has got as far as the password step.
  std::string password = settings.password;
  // A password once set is only ever replaced by its own digest.
  if (lockState && password.empty() && !newPasswordText.empty())
    password = MakePasswordDigest(newPasswordText);
  if (!password.empty() && !IsPasswordDigest(password)) password = MakePasswordDigest(password);

  OpenedKey key(registry);
  TRegistry& reg = key.reg();
  reg.BeginUpdate();
  reg.WriteString("cal", settings.cal);
  reg.WriteString("decay", settings.decay);
  reg.WriteBool("amber", settings.amber);
  reg.WriteBool("ontop", settings.OnTop);
  reg.WriteBool("PeakHold", settings.PeakHold);
  reg.WriteBool("dbScale", settings.dbScale);
  reg.WriteBool("ABLR", settings.ABLR);
  reg.WriteBool("Msix", settings.Msix);
  WriteColour(reg, "AColor", settings.Acolor);
  WriteColour(reg, "BColor", settings.Bcolor);
  WriteColour(reg, "MColor", settings.Mcolor);
  WriteColour(reg, "SColor", settings.Scolor);
  constexpr std::size_t kSettingValues = 12;
  reg.WriteString("password", password);
  reg.WriteBool("Locked", lockState);
  reg.WriteString("input", settings.input);
  reg.WriteInteger("mode", settings.mode);
  try {
    reg.EndUpdate();
  } catch (const ERegistryException&) {
    if (reg.StoredByLastUpdate() >= kSettingValues) settings.password = password;
    throw;
  }
  settings.password = password;
}

void SavePosition(const MeterSettings& settings, RegistryBackend& registry, int left, int top) {
  OpenedKey key(registry);
  TRegistry& reg = key.reg();
  reg.BeginUpdate();
  reg.WriteInteger("left", left);
  reg.WriteInteger("top", top);
  reg.WriteBool("showMS", settings.showMS);
  reg.EndUpdate();
}

}  // namespace sonabar
