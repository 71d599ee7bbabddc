// The small value types of the forms library: colours, close actions, mouse buttons, shift
// states, window messages and the style enumerations of a form.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace vcl {

// 0x00BBGGRR, red in the low byte. Values with the top byte 0xFF name a system colour that
// follows the desktop's palette.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clMenu = 0xFF000004;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};

// The keys and buttons held down while a mouse event happened.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr explicit TShiftState(unsigned flags) : flags_(flags) {}
  constexpr bool Contains(TShiftFlag flag) const { return (flags_ & flag) != 0; }
  constexpr unsigned Flags() const { return flags_; }
  constexpr bool operator==(const TShiftState&) const = default;

 private:
  unsigned flags_ = 0;
};

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  std::intptr_t Result = 0;
};

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

enum TFormBorderStyle { bsSizeable, bsDialog };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Message box styles and results, as Application->MessageBox takes and returns them. The
// Windows backend sees the system's macros of the same names and values instead.
#ifndef IDOK
inline constexpr int MB_OK = 0x00000000;
inline constexpr int MB_ICONERROR = 0x00000010;
inline constexpr int MB_ICONQUESTION = 0x00000020;
inline constexpr int MB_ICONWARNING = 0x00000030;
inline constexpr int MB_ICONINFORMATION = 0x00000040;
inline constexpr int IDOK = 1;
#endif

}  // namespace vcl
