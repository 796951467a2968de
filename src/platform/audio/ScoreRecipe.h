#pragma once
// A bed of music as data, for a composer to play out at length: a key, chord
// progressions (one chord a bar), melodic phrases, bass patterns, the
// instruments, and the variation rules each section of the piece picks from,
// so the bed runs minutes before it comes round again.
#include <string>
#include <vector>

#include "platform/audio/SoundLayer.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Result.h"

namespace hg {

/// A melody or bass step: a pitch (a scale degree or chord tone), a beat held
/// from the step before, or a rest.
struct ScoreStep {
  enum class Kind { Note, Hold, Rest };
  Kind kind = Kind::Rest;
  int value = 0;
};

/// How one section plays its phrase and chords.
class ScoreVariation : public Record {
 public:
  /// Scale steps added to every melody note.
  int transpose = 0;
  /// Octaves added to the melody.
  int octave = 0;
  /// The melody mirrored around its first note.
  bool invert = false;
  /// Each bar's melody pitches in reverse order, its rhythm kept.
  bool reverse = false;
  /// Chance in [0, 1] that a melody note (never a section's first) is left out.
  float thin = 0;
  /// Chance in [0, 1] that a held beat or a rest gets a passing note.
  float fill = 0;
  /// False: the melody rests for the section (pad and bass only).
  bool lead = true;
  /// The pad's chord broken into one note a beat instead of held.
  bool arpeggio = false;
  /// Which bass pattern the section plays (an index into bassPatterns).
  int bass = 0;
  void VisitFields(FieldVisitor& v) override;
};

class ScoreRecipe : public Record {
 public:
  /// Seconds per beat; 0 means the sound has no score.
  float beat = 0;
  int beatsPerBar = 4;
  /// The key's root, a note such as "C3" (the pad's octave; the bass sits one below).
  std::string root = "C3";
  /// Semitones of the scale's degrees above the root, from 0, rising, under 12.
  std::string scale = "0 2 4 5 7 9 11";
  /// Chords, one a bar, as scale degrees 1-7 or roman numerals ("I vi IV V").
  std::vector<std::string> progressions;
  /// Melodies, one step a beat: a scale degree (1 the root, 8 an octave up,
  /// 0 and below under the root), "." holds the note before, "-" rests;
  /// "|" between bars is ignored. A phrase repeats to fill its progression.
  std::vector<std::string> phrases;
  /// One bar of bass each: chord tones 1, 3, 5 or 8 (the root an octave up), ".", "-".
  std::vector<std::string> bassPatterns;
  /// The ways a section may play; the first is the plain statement.
  std::vector<ScoreVariation> variations;
  /// Sections in the piece, each one progression long.
  int sections = 16;
  /// Instruments: each note's pitch replaces the frequency, its length the hold.
  SoundLayer lead, pad, bass;
  /// Short calls (birds, crickets) scattered over the bars, pitch varied a little.
  std::vector<SoundLayer> calls;
  float callsPerBar = 0;
  /// How much each note's level varies, in [0, 1].
  float humanize = 0.1f;

  bool Present() const { return beat > 0; }
  void VisitFields(FieldVisitor& v) override;

  /// Each chord's scale degree, 0-6, or the first token that is none.
  static Result<std::vector<int>> ParseProgression(const std::string& text);
  /// A phrase's steps (Note values are degrees, 1 the root), or the first bad token.
  static Result<std::vector<ScoreStep>> ParsePhrase(const std::string& text);
  /// A bass bar's steps (Note values are 1, 3, 5 or 8), or the first bad token.
  static Result<std::vector<ScoreStep>> ParseBass(const std::string& text);
  /// The scale's semitones, or what is wrong with it.
  static Result<std::vector<int>> ParseScale(const std::string& text);
};

}  // namespace hg
