#include "settings/settings_store.h"

#include <cstdint>

#include "platform/registry/registry.h"
#include "settings/password_digest.h"

namespace {

// A value that cannot be read takes its fallback.
template <typename T, typename Read>
T ReadOr(Read read, T fallback) {
  try {
    return read();
  } catch (const ERegistryException&) {
    return fallback;
  }
}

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

void LoadSettings(MeterSettings& settings, RegistryBackend& registry) {
  settings = MeterSettings{};
  OpenedKey key(registry);
  if (key.opened()) {
    TRegistry& reg = key.reg();
    auto text = [&](const char* name) { return [&reg, name] { return reg.ReadString(name); }; };
    auto flag = [&](const char* name) { return [&reg, name] { return reg.ReadBool(name); }; };
    auto number = [&](const char* name) { return [&reg, name] { return reg.ReadInteger(name); }; };
    auto colour = [&](const char* name) { return [&reg, name] { return ReadColour(reg, name); }; };
    const std::uint32_t lime = 0x00FF00;
    settings.cal = ReadOr(text("cal"), std::string());
    settings.amber = ReadOr(flag("amber"), true);
    settings.password = ReadOr(text("password"), std::string());
    settings.decay = ReadOr(text("decay"), std::string("2"));
    settings.OnTop = ReadOr(flag("OnTop"), false);
    settings.PeakHold = ReadOr(flag("PeakHold"), false);
    settings.dbScale = ReadOr(flag("dbScale"), false);
    settings.Msix = ReadOr(flag("Msix"), true);
    settings.Locked = ReadOr(flag("Locked"), false);
    settings.ABLR = ReadOr(flag("ABLR"), false);
    settings.Acolor = ReadOr(colour("Acolor"), lime);
    settings.Bcolor = ReadOr(colour("Bcolor"), lime);
    settings.Mcolor = ReadOr(colour("Mcolor"), lime);
    settings.Scolor = ReadOr(colour("Scolor"), lime);
    settings.showMS = ReadOr(flag("showMS"), true);
    settings.left = ReadOr(number("left"), 200);
    settings.top = ReadOr(number("top"), 200);
  }
  // Moved in whole: GCC 12 misreads a plain assignment of a literal here (-Wrestrict).
  if (settings.cal.empty()) settings.cal = std::string(" 0");
  if (settings.decay.empty()) settings.decay = std::string("2");
}

void SaveSettings(MeterSettings& settings, RegistryBackend& registry, bool lockState,
                  const std::string& newPasswordText) {
  OpenedKey key(registry);
  TRegistry& reg = key.reg();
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

  // A password once set is only ever replaced by its own digest.
  if (lockState && settings.password.empty() && !newPasswordText.empty())
    settings.password = MakePasswordDigest(newPasswordText);
  if (!settings.password.empty() && !IsPasswordDigest(settings.password))
    settings.password = MakePasswordDigest(settings.password);

  reg.WriteString("password", settings.password);
  reg.WriteBool("Locked", lockState);
}

void SavePosition(const MeterSettings& settings, RegistryBackend& registry, int left, int top) {
  OpenedKey key(registry);
  TRegistry& reg = key.reg();
  reg.WriteInteger("left", left);
  reg.WriteInteger("top", top);
  reg.WriteBool("showMS", settings.showMS);
}
