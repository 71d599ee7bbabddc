// Controls placed on a form (or later on a panel): place and size in the parent's client
// pixels, visibility, enabled state, colour and font. Setting a property to the value it
// already has does nothing and redraws nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/vcl/tfont.h"
#include "platform/vcl/tobject.h"
#include "platform/vcl/vcl_types.h"

namespace vcl {

struct NativeContainer;

class ControlHooks;
class TForm;

// Something that holds controls. Panels are both a control and a holder, so TObject is a
// virtual base: a panel is one Sender.
class TWinControl : public virtual TObject {
 public:
  ~TWinControl() override;

 protected:
  TWinControl();

 private:
  friend struct NativeContainer;
  std::unique_ptr<NativeContainer> container_;
};

class TControl : public virtual TObject {
 public:
  ~TControl() override;

  int Left() const;
  void SetLeft(int left);
  int Top() const;
  void SetTop(int top);
  int Width() const;
  void SetWidth(int width);
  int Height() const;
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  TColor Color() const;
  void SetColor(TColor color);
  TFont* Font();

  std::function<void(TObject* Sender)> OnClick;

  // The toolkit side of a control; opaque outside this library.
  struct Impl;
  Impl& Base() const;

 protected:
  explicit TControl(std::unique_ptr<ControlHooks> hooks);
  ControlHooks& Hooks() const { return *hooks_; }

 private:
  std::unique_ptr<ControlHooks> hooks_;
};

}  // namespace vcl
