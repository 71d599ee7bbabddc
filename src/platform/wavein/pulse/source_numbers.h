// The device numbers of the server's named sources: each source name gets its own number the
// first time it is listed, and keeps it for the life of the process, so a number read from
// one listing opens that same source later or nothing at all. Numbers are never reused;
// 0 is not among them (it is the server's default source, whichever that is).
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class SourceNumbers {
 public:
  // The number of `name`, given now if it had none.
  UINT NumberOf(const std::string& name);
  // The source a number was given to; nullopt for a number never given.
  std::optional<std::string> NameOf(UINT number) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, UINT> numbers_;
  // Index + 1 is the number.
  std::vector<std::string> names_;
};
