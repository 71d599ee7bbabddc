#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/tcolordialog.h"

#include "platform/vcl/tapplication.h"

namespace vcl {

bool TColorDialog::Execute() {
  Application->Initialize();
  // The user's own colours stay for the rest of the run.
  static COLORREF customColours[16] = {};
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = GetActiveWindow();
  choose.rgbResult = static_cast<COLORREF>(color_ & 0x00FFFFFFu);
  choose.lpCustColors = customColours;
  choose.Flags = CC_RGBINIT | CC_ANYCOLOR;
  if (!ChooseColorW(&choose)) return false;
  // A COLORREF is 0x00BBGGRR, as a TColor.
  color_ = static_cast<TColor>(choose.rgbResult & 0x00FFFFFFu);
  return true;
}

}  // namespace vcl
