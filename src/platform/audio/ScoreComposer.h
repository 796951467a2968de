#pragma once
// Plays a score's data out as notes: a piece of sections, each one chord
// progression long, with a phrase and a variation picked for it. The first
// section states the first phrase plainly, every fourth comes back to it in
// a new variation, and no section plays exactly as the one before. The same
// recipe and seed always compose the same piece.
#include <cstdint>
#include <vector>

#include "platform/audio/ScoreRecipe.h"

namespace hg {

struct ScoreNote {
  enum class Voice { Lead, Pad, Bass, Call };
  Voice voice;
  /// Seconds from the piece's start, and how long the note is held.
  double start;
  double length;
  /// Hz; for a call the factor on its layer's pitch.
  float pitch;
  /// Level in (0, 1].
  float gain;
  /// For a call, which of the recipe's calls.
  int call = 0;
  bool operator==(const ScoreNote&) const = default;
};

struct ScorePiece {
  std::vector<ScoreNote> notes;  // by start
  /// Seconds of the piece, the length of one loop of it.
  double seconds = 0;
  /// Bars in the piece, and each section's first bar.
  int bars = 0;
  std::vector<int> sectionBars;
};

class ScoreComposer {
 public:
  /// The piece of `score` for `seed`; an empty piece when its data does not
  /// parse (SoundBook refuses such data when it is read).
  static ScorePiece Compose(const ScoreRecipe& score, std::uint32_t seed);
  /// The pitch in Hz of scale degree `degree` (1 the root) of a scale of
  /// `semitones` above MIDI note `rootMidi`.
  static float DegreePitch(int rootMidi, const std::vector<int>& semitones, int degree);
};

}  // namespace hg
