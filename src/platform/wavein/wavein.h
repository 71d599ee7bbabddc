// The wave-input calls the meter records through, with their Windows names, records and
// result codes. On Linux they stand on the sound server (device 0 is its default input);
// tests may install another backend in its place (InstallWaveInBackend, wavein_backend.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/wintypes.h"

using MMRESULT = UINT;
using HWAVEIN = struct HWAVEIN__*;
using LPHWAVEIN = HWAVEIN*;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_NOMEM = 7;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT WAVERR_BADFORMAT = 32;
inline constexpr MMRESULT WAVERR_STILLPLAYING = 33;
inline constexpr MMRESULT WAVERR_UNPREPARED = 34;

inline constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;
inline constexpr DWORD CALLBACK_WINDOW = 0x00010000;
inline constexpr WORD WAVE_FORMAT_PCM = 1;

// Posted to the callback window for each returned buffer; lParam is the WAVEHDR's address.
inline constexpr UINT MM_WIM_OPEN = 0x3BE;
inline constexpr UINT MM_WIM_CLOSE = 0x3BF;
inline constexpr UINT MM_WIM_DATA = 0x3C0;

// dwFlags bits of a header.
inline constexpr DWORD WHDR_DONE = 0x00000001;
inline constexpr DWORD WHDR_PREPARED = 0x00000002;
inline constexpr DWORD WHDR_INQUEUE = 0x00000010;

#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;     // the device's
  DWORD_PTR reserved;  // the device's
};
using LPWAVEHDR = WAVEHDR*;
// The layout of the system's own record, which the Windows device writes into directly; the
// Windows backend checks the system's side against the same numbers.
static_assert(sizeof(void*) != 8 ||
              (sizeof(WAVEHDR) == 48 && offsetof(WAVEHDR, dwBytesRecorded) == 12 &&
               offsetof(WAVEHDR, dwFlags) == 24 && offsetof(WAVEHDR, lpNext) == 32 &&
               offsetof(WAVEHDR, reserved) == 40));

MMRESULT waveInOpen(LPHWAVEIN phwi, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                    DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT waveInPrepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInAddBuffer(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInStart(HWAVEIN hwi);
MMRESULT waveInReset(HWAVEIN hwi);
MMRESULT waveInUnprepareHeader(HWAVEIN hwi, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveInClose(HWAVEIN hwi);
