/*
 * Hands a layer's settings to a visitor one by one, each under its key in the sound book.
 */
#include "platform/audio/SoundLayer.h"

namespace hg {

// CheckLayer builds its message paths from these same keys, so a renamed key must change there
// too.
void SoundLayer::VisitFields(FieldVisitor& v) {
  v.Field("wave", wave);
  v.Field("delay", delay);
  v.Field("attack", attack);
  v.Field("hold", hold);
  v.Field("release", release);
  v.Field("punch", punch);
  v.Field("frequency", frequency);
  v.Field("slideTo", slideTo);
  v.Field("vibratoDepth", vibratoDepth);
  v.Field("vibratoRate", vibratoRate);
  v.Field("tremoloDepth", tremoloDepth);
  v.Field("tremoloRate", tremoloRate);
  v.Field("duty", duty);
  v.Field("lowpass", lowpass);
  v.Field("highpass", highpass);
  v.Field("volume", volume);
}

}  // namespace hg
