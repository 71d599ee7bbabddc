// Answers every modal box the program shows, as a user would: reads its caption and text,
// writes them to standard error ("box: <caption>|<text>") and presses its OK button.
#pragma once

#include <cstdio>

#include "support/driver/window_driver.h"

inline void AnswerModalBoxes() {
  vcl_test::WhenModalOpens([](vcl_test::ModalWindow& box) {
    std::fprintf(stderr, "box: %s|%s\n", box.Caption().c_str(), box.Text().c_str());
    std::fflush(stderr);
    box.Accept();
    // The next box, once this one has gone.
    vcl_test::Every(5, [] {
      if (vcl_test::ModalOpen()) return false;
      AnswerModalBoxes();
      return true;
    });
  });
}
