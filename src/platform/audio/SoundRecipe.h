#pragma once
// A sound of the game as data: its layers, its level, its bus, whether it
// is placed in the world, and the moments that play it.
#include <string>
#include <vector>

#include "platform/audio/SoundLayer.h"
#include "platform/scene/FieldVisitor.h"

namespace hg {

class SoundRecipe : public Record {
 public:
  std::string name;
  /// "effects" or "music".
  std::string bus = "effects";
  /// Level of the whole sound in [0, 1].
  float volume = 1;
  /// True: volume and pan follow where it happens relative to the camera.
  bool placed = false;
  /// True: a seamless loop (the ambient beds); its length is its longest layer.
  bool loop = false;
  /// Names of the moments that play it (game events, "dusk", "day", ...).
  std::vector<std::string> on;
  std::vector<SoundLayer> layers;

  /// Seconds until the last layer ends.
  float Length() const;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
