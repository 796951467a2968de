#pragma once
// One voice of a synthesised sound: an oscillator (or noise) with a pitch
// slide and vibrato, an attack/hold/release envelope, tremolo and two
// one-pole filters. Authored in the sound book (assets/sound/).
#include <string>

#include "platform/scene/FieldVisitor.h"

namespace hg {

class SoundLayer : public Record {
 public:
  /// "sine", "square", "saw", "triangle" or "noise".
  std::string wave = "sine";
  /// Seconds after the sound's start at which this layer begins (>= 0).
  float delay = 0;
  /// Envelope: seconds of rise, of full level and of fall (each >= 0).
  float attack = 0.005f;
  float hold = 0.05f;
  float release = 0.1f;
  /// Extra level at the start of the hold, fading over it (0: none).
  float punch = 0;
  /// Pitch in Hz at the start; for noise the rate of new random values (0: white).
  float frequency = 440;
  /// Pitch reached at the end of the layer (0: no slide), Hz.
  float slideTo = 0;
  /// Vibrato depth in semitones and rate in Hz.
  float vibratoDepth = 0;
  float vibratoRate = 0;
  /// Tremolo depth in [0, 1] and rate in Hz.
  float tremoloDepth = 0;
  float tremoloRate = 0;
  /// High part of a square wave's period, in (0, 1).
  float duty = 0.5f;
  /// One-pole filter corner frequencies in Hz (0: off).
  float lowpass = 0;
  float highpass = 0;
  /// Level of this layer in [0, 1].
  float volume = 1;

  /// Seconds from the sound's start to this layer's end.
  float End() const { return delay + attack + hold + release; }
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
