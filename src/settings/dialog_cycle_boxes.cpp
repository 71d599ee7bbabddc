#include "settings/dialog_cycle_boxes.h"

#include "platform/vcl/vcl_types.h"
#include "settings/settings_dialog.h"

namespace {

vcl::TColor MarkFor(bool convertible) { return convertible ? vcl::clWindow : vcl::clRed; }

}  // namespace

std::string DialogCycleBoxes::CalibrationText() {
  return dialog_ != nullptr ? dialog_->Edit1.Text() : " 0";
}

void DialogCycleBoxes::MarkCalibrationBox(bool convertible) {
  if (dialog_ != nullptr) dialog_->Edit1.SetColor(MarkFor(convertible));
}

void DialogCycleBoxes::SetHeadroomCaption(const std::string& caption) {
  if (dialog_ != nullptr) dialog_->Label14.SetCaption(caption);
}

std::string DialogCycleBoxes::DecayText() {
  return dialog_ != nullptr ? dialog_->Edit2.Text() : " 2";
}

void DialogCycleBoxes::MarkDecayBox(bool convertible) {
  if (dialog_ != nullptr) dialog_->Edit2.SetColor(MarkFor(convertible));
}
