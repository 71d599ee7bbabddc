/*
 * Wraps the Windows wave-input functions in signatures made of plain integers, void pointers and
 * standard types, so that callers need no Windows header. Handles and records arrive as void
 * pointers and are cast back here, which relies on the layouts asserted below. Most functions hand
 * back the system's result code as it is, while the name and preferred-device queries turn a
 * failure into nullopt.
 */
#include "platform/wavein/winmm/winmm_calls.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmddk.h>
// clang-format on

#include <cstddef>
#include <string_view>

#include "platform/text/utf16.h"

// The records our header declares must be the system's, byte for byte.
static_assert(sizeof(WAVEFORMATEX) == 18);
// These numbers hold for 8-byte pointers: lpData takes bytes 0 to 7 and dwBufferLength 8 to 11, so
// dwBytesRecorded starts at 12. A 32-bit build fails here.
static_assert(sizeof(WAVEHDR) == 48 && offsetof(WAVEHDR, dwBytesRecorded) == 12 &&
              offsetof(WAVEHDR, dwFlags) == 24 && offsetof(WAVEHDR, lpNext) == 32 &&
              offsetof(WAVEHDR, reserved) == 40);
static_assert(sizeof(DWORD) == 4 && sizeof(DWORD_PTR) == sizeof(std::uintptr_t));

namespace winmm {

namespace {

HWAVEIN Native(Device device) { return static_cast<HWAVEIN>(device); }

}  // namespace

unsigned Open(Device* device, unsigned deviceId, const void* format, void* window) {
  HWAVEIN handle = nullptr;
  const MMRESULT result = waveInOpen(&handle, deviceId, static_cast<const WAVEFORMATEX*>(format),
                                     reinterpret_cast<DWORD_PTR>(window), 0,
                                     window != nullptr ? CALLBACK_WINDOW : CALLBACK_NULL);
  // On failure the caller's device variable keeps its old value.
  if (result == MMSYSERR_NOERROR) *device = handle;
  return result;
}

unsigned Query(unsigned deviceId, const void* format) {
  // The handle pointer may be null because a query returns no handle; the result alone says
  // whether the device would take the format.
  return waveInOpen(nullptr, deviceId, static_cast<const WAVEFORMATEX*>(format), 0, 0,
                    WAVE_FORMAT_QUERY);
}

unsigned PrepareHeader(Device device, void* header, unsigned size) {
  return waveInPrepareHeader(Native(device), static_cast<WAVEHDR*>(header), size);
}

unsigned AddBuffer(Device device, void* header, unsigned size) {
  return waveInAddBuffer(Native(device), static_cast<WAVEHDR*>(header), size);
}

unsigned Start(Device device) { return waveInStart(Native(device)); }

unsigned Reset(Device device) { return waveInReset(Native(device)); }

unsigned UnprepareHeader(Device device, void* header, unsigned size) {
  return waveInUnprepareHeader(Native(device), static_cast<WAVEHDR*>(header), size);
}

unsigned Close(Device device) { return waveInClose(Native(device)); }

unsigned DeviceCount() { return waveInGetNumDevs(); }

std::optional<std::string> DeviceName(unsigned deviceId) {
  WAVEINCAPSW caps{};
  // The wide version is called so that names outside the ANSI code page survive the conversion to
  // UTF-8.
  if (waveInGetDevCapsW(deviceId, &caps, sizeof caps) != MMSYSERR_NOERROR) return std::nullopt;
  // The system's record holds at most MAXPNAMELEN characters, the NUL included when shorter.
  const std::wstring_view name(caps.szPname, wcsnlen(caps.szPname, MAXPNAMELEN));
  return Utf16ToUtf8(name);
}

std::optional<unsigned> PreferredDevice() {
  DWORD preferred = 0;
  // The message writes two values, so it needs a place for the flags even though they are not used
  // here.
  DWORD flags = 0;
  // WAVE_MAPPER is a device number passed where a handle is expected. Going through UINT_PTR
  // widens it without sign extension, so on 64-bit it stays 0xFFFFFFFF.
  const HWAVEIN mapper = reinterpret_cast<HWAVEIN>(static_cast<UINT_PTR>(WAVE_MAPPER));
  if (waveInMessage(mapper, DRVM_MAPPER_PREFERRED_GET, reinterpret_cast<DWORD_PTR>(&preferred),
                    reinterpret_cast<DWORD_PTR>(&flags)) != MMSYSERR_NOERROR) {
    return std::nullopt;
  }
  return preferred;
}

unsigned DefaultInput() { return WAVE_MAPPER; }

}  // namespace winmm
