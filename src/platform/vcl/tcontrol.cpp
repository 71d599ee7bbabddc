/*
 * Holds the properties shared by controls in the hooks' state and calls the matching Apply method
 * when one changes. The hooks belong to the control and point back to it as owner.
 */
#include "platform/vcl/tcontrol.h"

#include <algorithm>

#include "platform/vcl/control_hooks.h"

namespace vcl {

// The hooks must not be null: owner is written through them at once.
TControl::TControl(std::unique_ptr<ControlHooks> hooks) : hooks_(std::move(hooks)) {
  hooks_->owner = this;
}

TControl::~TControl() = default;

int TControl::Left() const { return hooks_->state.left; }

// The single-value setters pass the other three bounds unchanged, so the checks in SetBounds cover
// them too.
void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }

int TControl::Top() const { return hooks_->state.top; }

void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }

int TControl::Width() const { return hooks_->state.width; }

void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }

int TControl::Height() const { return hooks_->state.height; }

void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

void TControl::SetBounds(int left, int top, int width, int height) {
  ControlState& state = hooks_->state;
  // Clamped before the comparison, so a width of -5 on a control already 0 wide counts as no
  // change.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == state.left && top == state.top && width == state.width && height == state.height)
    return;
  // All four values are stored before the one ApplyBounds call, so the backend never applies a
  // half-updated rectangle.
  state.left = left;
  state.top = top;
  state.width = width;
  state.height = height;
  hooks_->ApplyBounds();
}

bool TControl::Visible() const { return hooks_->state.visible; }

void TControl::SetVisible(bool visible) {
  hooks_->Change(&ControlState::visible, visible, &ControlHooks::ApplyVisible);
}

bool TControl::Enabled() const { return hooks_->state.enabled; }

void TControl::SetEnabled(bool enabled) {
  hooks_->Change(&ControlState::enabled, enabled, &ControlHooks::ApplyEnabled);
}

TColor TControl::Color() const { return hooks_->state.color; }

void TControl::SetColor(TColor color) {
  ControlState& state = hooks_->state;
  // Until colorSet is true, even a colour equal to the stored one goes through, which marks it as
  // chosen explicitly.
  if (state.colorSet && color == state.color) return;
  state.color = color;
  state.colorSet = true;
  hooks_->ApplyColor();
}

TFont* TControl::Font() { return &hooks_->state.font; }

}  // namespace vcl
