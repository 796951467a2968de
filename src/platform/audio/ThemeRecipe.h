#pragma once
// The game's short theme as data: parts of notes played by an instrument
// layer, one note (or rest) per beat.
#include <string>
#include <vector>

#include "platform/audio/SoundLayer.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Result.h"

namespace hg {

class ThemePart : public Record {
 public:
  /// Notes separated by spaces: a letter A-G, an optional '#' or 'b' and an
  /// octave 0-8 ("C4", "F#3", "Bb4"); "-" is a rest.
  std::string notes;
  /// The instrument: its frequency is replaced by each note's pitch.
  SoundLayer instrument;
  /// Each note's pitch in Hz (0 for a rest), or the first token that is no note.
  static Result<std::vector<float>> ParseNotes(const std::string& notes);
  void VisitFields(FieldVisitor& v) override;
};

class ThemeRecipe : public Record {
 public:
  /// Seconds per note (> 0).
  float beat = 0.25f;
  /// Level of the whole theme in [0, 1].
  float volume = 1;
  std::vector<ThemePart> parts;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
