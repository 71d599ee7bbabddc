/*
 * Lets the metering cycle read and mark the settings boxes whether or not a dialog exists. Reads
 * go to the attached dialog, then to the stored settings, then to built-in texts. Neither pointer
 * is owned, so the dialog must be detached before it is destroyed and the settings must outlive
 * their use here.
 */
#include "settings/dialog_cycle_boxes.h"

#include "metering/number_text.h"
#include "platform/vcl/decimal_separator.h"
#include "platform/vcl/vcl_types.h"
#include "settings/meter_settings.h"
#include "settings/settings_dialog.h"

namespace sonabar {

namespace {

// The window colour also clears a red mark left by an earlier text.
vcl::TColor MarkFor(bool convertible) { return convertible ? vcl::clWindow : vcl::clRed; }

}  // namespace

std::string DialogCycleBoxes::CalibrationText() {
  if (dialog_ != nullptr) return dialog_->Edit1.Text();
  // As the dialog's box would show it: a text saved under another locale's separator, in
  // this one's notation.
  return stored_ != nullptr ? sonabar::InLocalNotation(stored_->cal, vcl::DecimalSeparator())
                            : " 0";
}

void DialogCycleBoxes::MarkCalibrationBox(bool convertible) {
  // Nothing is remembered without a dialog; one attached later is coloured by the next call.
  if (dialog_ != nullptr) dialog_->Edit1.SetColor(MarkFor(convertible));
}

void DialogCycleBoxes::SetHeadroomCaption(const std::string& caption) {
  if (dialog_ != nullptr) dialog_->Label14.SetCaption(caption);
}

std::string DialogCycleBoxes::DecayText() {
  if (dialog_ != nullptr) return dialog_->Edit2.Text();
  return stored_ != nullptr ? stored_->decay : " 2";
}

void DialogCycleBoxes::MarkDecayBox(bool convertible) {
  if (dialog_ != nullptr) dialog_->Edit2.SetColor(MarkFor(convertible));
}

}  // namespace sonabar
