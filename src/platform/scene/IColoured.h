#pragma once
// Something drawn with a colour whose alpha can be faded (sprites, labels).
// A component implementing it can be handed to the alpha fade tween.
#include "platform/scene/Colour.h"

namespace hg {

class IColoured {
 public:
  virtual ~IColoured() = default;
  /// The current colour, components in [0, 1].
  virtual Colour GetColour() const = 0;
  /// Replaces the colour; components are expected in [0, 1].
  virtual void SetColour(Colour colour) = 0;
};

}  // namespace hg
