#pragma once
// Every sound of the game and its theme, as authored in one text file
// (assets/sound/sounds.json), checked when it is read.
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/ThemeRecipe.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Result.h"

namespace hg {

/// The level each bus is mixed at, so a session reaches its loudness.
class MixRecipe : public Record {
 public:
  /// Gains in [0, 4] on the effects and on the music.
  float effects = 1;
  float music = 1;
  void VisitFields(FieldVisitor& v) override;
};

class SoundBook : public Record {
 public:
  std::vector<SoundRecipe> sounds;
  ThemeRecipe theme;
  MixRecipe mix;

  /// Reads and checks the book at `path`. Fails with every problem found,
  /// each as "<path>: <JSON path>: <problem>".
  static Result<SoundBook> Load(const std::string& path);
  /// Parses and checks `text`; `file` names it in messages.
  static Result<SoundBook> Parse(const std::string& text, const std::string& file);
  /// The sound named `name`, or null.
  const SoundRecipe* Find(const std::string& name) const;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
