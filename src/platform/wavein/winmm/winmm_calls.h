// The system's waveIn* calls, reached from code that cannot include <windows.h> beside our
// own wave-input header (the two declare the same names). Records pass through unchanged:
// our WAVEFORMATEX and WAVEHDR have the system's layout, checked on both sides.
#pragma once

#include <cstdint>

namespace winmm {

using Device = void*;

// Defined by the backend that uses these calls: the device's callback, on the system's
// audio thread, for its open, close and each returned buffer (messages 0x3BE, 0x3BF and
// 0x3C0, with `header` the returned record's address for the last). `instance` is the one
// given to Open.
void OnDeviceMessage(Device device, unsigned message, std::uintptr_t instance,
                     std::uintptr_t header);

// waveInOpen with OnDeviceMessage as its callback function.
unsigned Open(Device* device, unsigned deviceId, const void* format, std::uintptr_t instance);
// waveInOpen with WAVE_FORMAT_QUERY: nothing is opened.
unsigned Query(unsigned deviceId, const void* format);
unsigned PrepareHeader(Device device, void* header, unsigned size);
unsigned AddBuffer(Device device, void* header, unsigned size);
unsigned Start(Device device);
unsigned Reset(Device device);
unsigned UnprepareHeader(Device device, void* header, unsigned size);
unsigned Close(Device device);

}  // namespace winmm
