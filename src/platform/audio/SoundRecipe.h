#pragma once
// A sound of the game as data: its layers, its level, its bus, whether it
// is placed in the world, the moments that play it, how many takes of it
// vary from one play to the next, and for a bed of music its score.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/ScoreRecipe.h"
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
  /// Takes of the sound (1-16), each a little different, so a sound heard
  /// again and again (a tower's shot) never sounds twice the same in a row.
  int variants = 1;
  /// How far the takes spread: pitch in semitones either way, the filters'
  /// corners and the level as a part in [0, 1].
  float pitchSpread = 0;
  float filterSpread = 0;
  float volumeSpread = 0;
  /// A bed's music, composed at length; its layers then play as a drone
  /// under it for the whole piece.
  ScoreRecipe score;

  /// Seconds until the last layer ends, or of one loop of the score.
  float Length() const;
  /// The seed of everything random in the sound: its noise, its score.
  std::uint32_t Seed() const;
  /// Take `k` (0 <= k < variants): take 0 as authored, the others with
  /// their pitch, filters and level moved within the spreads, and named
  /// VariantName(k).
  SoundRecipe Variant(int k) const;
  std::string VariantName(int k) const;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
