// The system's waveIn* calls, reached from code that cannot include <windows.h> beside our
// own wave-input header (the two declare the same names). Records pass through unchanged:
// our WAVEFORMATEX and WAVEHDR have the system's layout, checked on both sides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace winmm {

using Device = void*;

// waveInOpen telling `window` (a window of the system's, or null for no one) of the open, the
// close and each returned buffer: the system posts those messages itself, so no code of ours
// runs on its audio thread.
unsigned Open(Device* device, unsigned deviceId, const void* format, void* window);
// waveInOpen with WAVE_FORMAT_QUERY: nothing is opened.
unsigned Query(unsigned deviceId, const void* format);
unsigned PrepareHeader(Device device, void* header, unsigned size);
unsigned AddBuffer(Device device, void* header, unsigned size);
unsigned Start(Device device);
unsigned Reset(Device device);
unsigned UnprepareHeader(Device device, void* header, unsigned size);
unsigned Close(Device device);

// The wave-input devices, numbered from 0 up to DeviceCount() - 1.
unsigned DeviceCount();
// The device's name as the system shows it, in UTF-8; nullopt when the system will not say.
std::optional<std::string> DeviceName(unsigned deviceId);
// The device the system's default input is now; nullopt when the system will not say.
std::optional<unsigned> PreferredDevice();
// The device number (WAVE_MAPPER) that records the system's default input, whichever it is
// when opened.
unsigned DefaultInput();

}  // namespace winmm
