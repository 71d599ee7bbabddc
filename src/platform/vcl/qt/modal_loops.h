// The modal loops running now, innermost last, so that ending the application ends them too.
#pragma once

#include <QEventLoop>
#include <vector>

namespace vcl {

inline std::vector<QEventLoop*>& ModalLoops() {
  static std::vector<QEventLoop*> loops;
  return loops;
}

}  // namespace vcl
