// A form's image in plain memory, laid out as a backend lays it: rows a few pixels longer
// than the image is wide, so a fill that confuses width and stride shows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/pixel_block.h"

namespace vcl_test {

struct ImageMemory {
  ImageMemory(int width, int height, std::uint32_t pixel)
      : memory(static_cast<std::size_t>((width + 3) * height), pixel),
        block{memory.data(), width, height, width + 3} {}
  ImageMemory(const ImageMemory& other)
      : memory(other.memory),
        block{memory.data(), other.block.width, other.block.height, other.block.stride} {}
  ImageMemory& operator=(const ImageMemory&) = delete;

  std::uint32_t At(int x, int y) const { return block.Row(y)[x]; }
  // The image's pixels alone, without what lies past each row.
  bool SamePixels(const ImageMemory& other) const {
    for (int y = 0; y < block.height; ++y) {
      for (int x = 0; x < block.width; ++x) {
        if (At(x, y) != other.At(x, y)) return false;
      }
    }
    return true;
  }

  std::vector<std::uint32_t> memory;
  vcl::PixelBlock block;
};

}  // namespace vcl_test
