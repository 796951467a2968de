/*
 * Turns a part's written notes into pitches, and hands the theme's fields to a visitor.
 */
#include "platform/audio/ThemeRecipe.h"

#include <cmath>
#include <sstream>

namespace hg {

// Empty or blank text gives an empty list, not a failure.
Result<std::vector<float>> ThemePart::ParseNotes(const std::string& notes) {
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  std::vector<float> out;
  std::istringstream in(notes);
  std::string token;
  while (in >> token) {
    if (token == "-") {
      out.push_back(0);
      continue;
    }
    size_t i = 0;
    char letter = token[i++];
    if (letter < 'A' || letter > 'G') return Fail("\"" + token + "\" is no note (expected e.g. C4, F#3, Bb4 or -)");
    int semitone = kSemitoneOfLetter[letter - 'A'];
    // The shift may leave the octave: Cb4 becomes semitone -1 and so sounds as B3.
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) semitone += token[i++] == '#' ? 1 : -1;
    // Exactly one character, the octave digit, must remain, so "C" and "C10" are both refused.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') {
      return Fail("\"" + token + "\" is no note (expected e.g. C4, F#3, Bb4 or -)");
    }
    int octave = token[i] - '0';
    // C4 gives 60 and A4 gives 69, which is 440 Hz; Bb4 gives 70, about 466 Hz.
    int midi = 12 * (octave + 1) + semitone;
    out.push_back(440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f));
  }
  return out;
}

void ThemePart::VisitFields(FieldVisitor& v) {
  v.Field("notes", notes);
  v.Field("instrument", instrument);
}

void ThemeRecipe::VisitFields(FieldVisitor& v) {
  v.Field("beat", beat);
  v.Field("volume", volume);
  v.Field("parts", parts);
}

}  // namespace hg
