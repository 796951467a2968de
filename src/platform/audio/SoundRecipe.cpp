/*
 * Measures a sound by its latest-ending layer and hands its fields to a visitor.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>

namespace hg {

// A long delay counts towards the length; without layers it is 0.
float SoundRecipe::Length() const {
  float end = 0;
  for (const SoundLayer& l : layers) end = std::max(end, l.End());
  return end;
}

void SoundRecipe::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("bus", bus);
  v.Field("volume", volume);
  v.Field("placed", placed);
  v.Field("loop", loop);
  v.Field("on", on);
  v.Field("layers", layers);
}

}  // namespace hg
