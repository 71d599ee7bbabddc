/*
 * Shows a picture through the control's hooks, turning a false result from LoadPicture into an
 * exception that names the path.
 */
#include "platform/vcl/timage.h"

#include <stdexcept>

#include "platform/vcl/control_factory.h"

namespace vcl {

TImage::TImage(TWinControl* parent) : TControl(NewImage(parent)) {}

void TImage::LoadFromFile(const std::string& imagePath) {
  if (!Hooks().LoadPicture(imagePath)) {
    throw std::runtime_error("Cannot load the picture '" + imagePath + "'");
  }
}

}  // namespace vcl
