#include "platform/vcl/win32/windows_api.h"

#include "platform/vcl/control_factory.h"
#include "platform/vcl/win32/app_session.h"
#include "platform/vcl/win32/control_impl.h"

namespace vcl {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A picture drawn unscaled at the control's top left: the program's icon from its own
// resources, or an icon or bitmap file.
struct ImageImpl : TControl::Impl {
  explicit ImageImpl(TWinControl* parent)
      : Impl(parent, L"STATIC", SS_ICON | SS_REALSIZEIMAGE | SS_NOTIFY) {}
  ~ImageImpl() override {
    if (ownsPicture) DeleteObject(picture);
  }

  void Command(WORD code) override {
    if (code == STN_CLICKED) Clicked();
  }
  bool LoadPicture(const std::string& imagePath) override;

  HANDLE picture = nullptr;
  bool ownsPicture = false;
};

bool ImageImpl::LoadPicture(const std::string& imagePath) {
  HANDLE loaded = nullptr;
  UINT type = IMAGE_ICON;
  // A built-in picture (":/...") is the program's icon, which its resources carry.
  if (imagePath.starts_with(":/")) {
    loaded = ApplicationIcon(true);
  } else if (EndsWith(imagePath, ".ico") || EndsWith(imagePath, ".bmp")) {
    type = EndsWith(imagePath, ".ico") ? IMAGE_ICON : IMAGE_BITMAP;
    loaded = LoadImageW(nullptr, win32::Wide(imagePath).c_str(), type, 0, 0,
                        LR_LOADFROMFILE | LR_DEFAULTSIZE | (type == IMAGE_ICON ? LR_SHARED : 0));
  }
  if (loaded == nullptr) return false;
  if (ownsPicture) DeleteObject(picture);
  picture = loaded;
  ownsPicture = type == IMAGE_BITMAP;
  ChangeStyle(SS_ICON | SS_BITMAP, type == IMAGE_ICON ? SS_ICON : SS_BITMAP);
  SendMessageW(window, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(picture));
  return true;
}

}  // namespace

std::unique_ptr<ControlHooks> NewImage(TWinControl* parent) {
  return std::make_unique<ImageImpl>(parent);
}

}  // namespace vcl
