// The settings values that live for the whole run, named after their registry values.
#pragma once

#include <cstdint>
#include <string>

namespace sonabar {

// The values before anything is loaded; a key that cannot be opened leaves them so (the
// empty texts then become " 0" and "2" at the end of the load).
struct MeterSettings {
  std::string cal;    // calibration, exactly as typed
  std::string decay;  // decay step in pixels per buffer, exactly as typed
  bool amber = true;
  bool OnTop = true;
  bool PeakHold = false;
  bool dbScale = true;
  bool Locked = false;
  bool Msix = true;    // carried through
  bool ABLR = true;    // carried through
  bool showMS = true;  // carried through
  // Colours as 0x00BBGGRR.
  std::uint32_t Acolor = 0x40FF00;
  std::uint32_t Bcolor = 0x40FF00;
  std::uint32_t Mcolor = 0x40FF00;  // carried through
  std::uint32_t Scolor = 0x40FF00;  // carried through
  int left = 0;
  int top = 0;
  // Empty when no password is set; otherwise its digest form, or a clear value from an
  // earlier store until the next save replaces it (see password_digest.h).
  std::string password;
  // The input metered, by the name the system keeps for it; empty for the system's default
  // input.
  std::string input;
  // How the bars and readouts measure: 0 sample peaks, 1 true peaks, 2 and 3 the needles of
  // Type I and Type II programme meters (metering/meter_mode.h).
  std::int32_t mode = 0;

  friend bool operator==(const MeterSettings&, const MeterSettings&) = default;
};

}  // namespace sonabar
