#pragma once
// An RGBA colour, components in [0, 1].

namespace hg {

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Colour&) const = default;
};

}  // namespace hg
