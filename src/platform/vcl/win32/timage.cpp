#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/timage.h"

#include <stdexcept>

#include "platform/vcl/win32/app_session.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

// A picture drawn unscaled at the control's top left: the program's icon from its own
// resources, or an icon or bitmap file.
struct ImageImpl : TControl::Impl {
  explicit ImageImpl(TWinControl* parent)
      : Impl(parent, L"STATIC", SS_ICON | SS_REALSIZEIMAGE | SS_NOTIFY) {}

  void Command(WORD code) override {
    if (code == STN_CLICKED) Clicked();
  }

  HANDLE picture = nullptr;
  bool ownsPicture = false;

  ~ImageImpl() override {
    if (ownsPicture) DeleteObject(picture);
  }
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TImage::TImage(TWinControl* parent) : TControl(std::make_unique<ImageImpl>(parent)) {}

void TImage::LoadFromFile(const std::string& imagePath) {
  auto& impl = static_cast<ImageImpl&>(Base());
  HANDLE picture = nullptr;
  UINT type = IMAGE_ICON;
  // A built-in picture (":/...") is the program's icon, which its resources carry.
  if (imagePath.starts_with(":/")) {
    picture = ApplicationIcon(true);
  } else if (EndsWith(imagePath, ".ico") || EndsWith(imagePath, ".bmp")) {
    type = EndsWith(imagePath, ".ico") ? IMAGE_ICON : IMAGE_BITMAP;
    picture = LoadImageW(nullptr, win32::Wide(imagePath).c_str(), type, 0, 0,
                         LR_LOADFROMFILE | LR_DEFAULTSIZE | (type == IMAGE_ICON ? LR_SHARED : 0));
  }
  if (picture == nullptr) throw std::runtime_error("Cannot load the picture '" + imagePath + "'");
  if (impl.ownsPicture) DeleteObject(impl.picture);
  impl.picture = picture;
  impl.ownsPicture = type == IMAGE_BITMAP;
  impl.ChangeStyle(SS_ICON | SS_BITMAP, type == IMAGE_ICON ? SS_ICON : SS_BITMAP);
  SendMessageW(impl.window, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(picture));
}

}  // namespace vcl
