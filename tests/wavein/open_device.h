// Opens a device (0 unless told another) as the meter does: the format query, then the open
// to a window, which is told of it at once.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "message_window.h"
#include "platform/wavein/wavein.h"
#include "wave_buffer.h"

inline void OpenAsTheMeterDoes(HWAVEIN& device, MessageWindow& window, UINT deviceId = 0) {
  using namespace std::chrono_literals;
  const WAVEFORMATEX format = MeterFormat();
  ASSERT_EQ(waveInOpen(nullptr, deviceId, &format, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInOpen(&device, deviceId, &format, window.Callback(), 0, CALLBACK_WINDOW),
            MMSYSERR_NOERROR);
  const auto opened = window.Next(0ms);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->msg, MM_WIM_OPEN);
}
