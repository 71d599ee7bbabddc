/*
 * Keeps a name-to-number map and a number-to-name vector in step under one mutex.
 */
#include "platform/wavein/pulse/source_numbers.h"

UINT SourceNumbers::NumberOf(const std::string& name) {
  std::lock_guard lock(mutex_);
  // With two names known, a new one gets 3 and lands in names_[2]; a known name keeps its number.
  const auto [it, added] = numbers_.try_emplace(name, static_cast<UINT>(names_.size() + 1));
  if (added) names_.push_back(name);
  return it->second;
}

std::optional<std::string> SourceNumbers::NameOf(UINT number) const {
  std::lock_guard lock(mutex_);
  if (number == 0 || number > names_.size()) return std::nullopt;
  return names_[number - 1];
}
