/*
 * Turns a recipe's text patterns into a time-sorted list of notes. Compose parses every pattern
 * before it writes a note, so data that fails to parse yields an empty piece, not half of one. It
 * then works section by section: pick the patterns, vary the melody, and add lead, pad, bass and
 * calls bar by bar. One random stream feeds every choice, so adding, dropping or moving a draw
 * changes all that follows it for the same seed.
 */
#include "platform/audio/ScoreComposer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/audio/ThemeRecipe.h"

namespace hg {
namespace {

// A small deterministic stream for the composer's choices, apart from any
// of the game's own random streams.
struct Choices {
  // Must not be 0: the shifts and xors would then return 0 forever.
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and never
  // rounds up to 1.
  float Unit() { return static_cast<float>(Next() >> 8) / 16777216.f; }
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(n)) : 0; }
};

// Gives the nearest MIDI note, 220 Hz being 57, or -1 when the text does not parse, holds more
// than one note or has no positive pitch.
int RootMidi(const std::string& note) {
  auto pitch = ThemePart::ParseNotes(note);
  if (!pitch || pitch.Value().size() != 1 || pitch.Value()[0] <= 0) return -1;
  return static_cast<int>(std::lround(69 + 12 * std::log2(pitch.Value()[0] / 440.f)));
}

float MidiPitch(double midi) { return static_cast<float>(440.0 * std::exp2((midi - 69) / 12)); }

// A step's pitch held over the beats that follow it.
struct Run {
  int beat;
  int beats;
  int value;
};

// A hold lengthens the note before it, but one at the start or after a rest adds nothing. Note 3,
// hold, rest, hold, note 5 becomes value 3 at beat 0 for 2 beats and value 5 at beat 4 for 1.
std::vector<Run> Runs(const std::vector<ScoreStep>& steps) {
  std::vector<Run> out;
  bool sounding = false;
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    const ScoreStep& s = steps[static_cast<std::size_t>(i)];
    if (s.kind == ScoreStep::Kind::Note) {
      out.push_back({i, 1, s.value});
      sounding = true;
    } else if (s.kind == ScoreStep::Kind::Hold && sounding) {
      ++out.back().beats;
    } else {
      sounding = false;
    }
  }
  return out;
}

}  // namespace

float ScoreComposer::DegreePitch(int rootMidi, const std::vector<int>& semitones, int degree) {
  const int n = static_cast<int>(semitones.size());
  const int index = degree - 1;
  // Rounds down for negative indexes too, so `within` stays inside the scale. With seven degrees,
  // degree 8 is the root an octave up, while degree 0 has index -1, octave -1 and within 6, the
  // top degree of the octave below. An empty scale would divide by zero.
  const int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
  const int within = index - octave * n;
  return MidiPitch(rootMidi + 12 * octave + semitones[static_cast<std::size_t>(within)]);
}

ScorePiece ScoreComposer::Compose(const ScoreRecipe& score, std::uint32_t seed) {
  ScorePiece piece;
  auto scale = ScoreRecipe::ParseScale(score.scale);
  const int root = RootMidi(score.root);
  if (!score.Present() || !scale || root < 0 || score.beatsPerBar < 1 || score.progressions.empty() ||
      score.phrases.empty() || score.variations.empty() || score.sections < 1) {
    return piece;
  }
  std::vector<std::vector<int>> progressions;
  std::vector<std::vector<ScoreStep>> phrases, basses;
  for (const std::string& p : score.progressions) {
    auto parsed = ScoreRecipe::ParseProgression(p);
    if (!parsed) return piece;
    progressions.push_back(parsed.Value());
  }
  for (const std::string& p : score.phrases) {
    auto parsed = ScoreRecipe::ParsePhrase(p);
    if (!parsed) return piece;
    phrases.push_back(parsed.Value());
  }
  for (const std::string& p : score.bassPatterns) {
    auto parsed = ScoreRecipe::ParseBass(p);
    if (!parsed) return piece;
    basses.push_back(parsed.Value());
  }
  const std::vector<int>& semis = scale.Value();
  const int degrees = static_cast<int>(semis.size());
  const int bpb = score.beatsPerBar;
  const double beat = score.beat;
  Choices choose{seed * 2654435761u + 0x9e3779b9u};
  if (choose.state == 0) choose.state = 1;
  // Only ever lowers the accent: with humanize 0.2, an accent of 0.85 lands between 0.68 and 0.85.
  // It draws even when humanize is 0.
  auto level = [&](float accent) {
    return std::clamp(accent * (1 - score.humanize * choose.Unit()), 0.05f, 1.f);
  };
  // Chords count from 0 and degrees from 1, so chord 4 gives degrees 5, 7 and 9.
  auto chordTone = [&](int chord, int tone) {  // tone 0, 1, 2: root, third, fifth of the chord
    return chord + 1 + 2 * tone;
  };

  std::tuple<int, int, int> last{-1, -1, -1};
  int bar = 0;
  for (int s = 0; s < score.sections; ++s) {
    int p = 0, ph = 0, v = 0;
    if (s > 0) {
      // Every fourth section comes home to the first phrase and chords.
      const bool home = s % 4 == 0;
      // The bound lets a recipe with just one possible combination get through; after eight tries
      // the last draw stands.
      for (int tries = 0; tries < 8; ++tries) {
        p = home ? 0 : choose.Below(static_cast<int>(progressions.size()));
        ph = home ? 0 : choose.Below(static_cast<int>(phrases.size()));
        v = choose.Below(static_cast<int>(score.variations.size()));
        if (home && v == 0 && score.variations.size() > 1) continue;
        if (std::make_tuple(p, ph, v) != last) break;
      }
    }
    last = {p, ph, v};
    const ScoreVariation& var = score.variations[static_cast<std::size_t>(v)];
    const std::vector<int>& chords = progressions[static_cast<std::size_t>(p)];
    const int bars = static_cast<int>(chords.size());
    const int beats = bars * bpb;
    // Worked out from the bar count, not summed section by section, so rounding does not build up.
    const double sectionStart = static_cast<double>(bar * bpb) * beat;
    piece.sectionBars.push_back(bar);

    // The melody: the phrase repeated to the section's length, then varied.
    std::vector<ScoreStep> melody(static_cast<std::size_t>(beats));
    const std::vector<ScoreStep>& phrase = phrases[static_cast<std::size_t>(ph)];
    for (int i = 0; i < beats; ++i) melody[static_cast<std::size_t>(i)] = phrase[static_cast<std::size_t>(i) % phrase.size()];
    int first = 0;
    for (const ScoreStep& st : melody) {
      if (st.kind == ScoreStep::Kind::Note) {
        first = st.value;
        break;
      }
    }
    for (ScoreStep& st : melody) {
      if (st.kind != ScoreStep::Kind::Note) continue;
      // Mirrors around the melody's first note, so with a first value of 5 a 7 becomes 3.
      // Transposing comes after, which keeps the axis at the untransposed note.
      if (var.invert) st.value = 2 * first - st.value;
      st.value += var.transpose;
    }
    // Only pitches trade places, within their own bar; the rhythm of notes, holds and rests stays.
    // The pointers hold because the melody is not resized here.
    if (var.reverse) {
      for (int b = 0; b < bars; ++b) {
        std::vector<int*> pitches;
        for (int i = b * bpb; i < (b + 1) * bpb; ++i) {
          if (melody[static_cast<std::size_t>(i)].kind == ScoreStep::Kind::Note) pitches.push_back(&melody[static_cast<std::size_t>(i)].value);
        }
        for (std::size_t a = 0, z = pitches.size(); a + 1 < z; ++a, --z) std::swap(*pitches[a], *pitches[z - 1]);
      }
    }
    bool seenFirst = false;
    int previous = first;
    for (int i = 0; i < beats; ++i) {
      ScoreStep& st = melody[static_cast<std::size_t>(i)];
      if (st.kind == ScoreStep::Kind::Note) {
        // The first note is never thinned and nothing is filled before it, so `previous` comes
        // from a real note before it is used.
        if (seenFirst && var.thin > 0 && choose.Unit() < var.thin) st = {ScoreStep::Kind::Rest, 0};
        else previous = st.value;
        seenFirst = true;
      } else if (seenFirst && var.fill > 0 && choose.Unit() < var.fill) {
        // A passing note a step from the last one, towards the next if there is one.
        int next = previous;
        for (int j = i + 1; j < beats; ++j) {
          if (melody[static_cast<std::size_t>(j)].kind == ScoreStep::Kind::Note) {
            next = melody[static_cast<std::size_t>(j)].value;
            break;
          }
        }
        const int step = next > previous ? 1 : next < previous ? -1 : (choose.Below(2) ? 1 : -1);
        st = {ScoreStep::Kind::Note, previous + step};
        previous = st.value;
      }
    }
    if (var.lead) {
      for (const Run& r : Runs(melody)) {
        const float pitch = DegreePitch(root + 12 * (1 + var.octave), semis, r.value);
        piece.notes.push_back({ScoreNote::Voice::Lead, sectionStart + r.beat * beat, r.beats * beat, pitch,
                               level(r.beat % bpb == 0 ? 1.f : 0.85f)});
      }
    }

    // The chords: held through the bar, or broken one note a beat.
    for (int b = 0; b < bars; ++b) {
      const int chord = chords[static_cast<std::size_t>(b)];
      const double barStart = sectionStart + static_cast<double>(b * bpb) * beat;
      if (var.arpeggio) {
        static constexpr int kOrder[] = {0, 1, 2, 1};
        for (int i = 0; i < bpb; ++i) {
          const int degree = chordTone(chord, kOrder[i % 4]);
          piece.notes.push_back({ScoreNote::Voice::Pad, barStart + i * beat, beat, DegreePitch(root, semis, degree),
                                 level(0.8f)});
        }
      } else {
        for (int tone = 0; tone < 3; ++tone) {
          piece.notes.push_back({ScoreNote::Voice::Pad, barStart, bpb * beat,
                                 DegreePitch(root, semis, chordTone(chord, tone)), level(0.7f)});
        }
      }
      if (!basses.empty()) {
        // An index outside the list takes the nearest pattern. The pattern restarts in each bar,
        // so no bass note is held over a bar line.
        const auto& pattern = basses[static_cast<std::size_t>(std::clamp(var.bass, 0, static_cast<int>(basses.size()) - 1))];
        std::vector<ScoreStep> steps(static_cast<std::size_t>(bpb));
        for (int i = 0; i < bpb; ++i) steps[static_cast<std::size_t>(i)] = pattern[static_cast<std::size_t>(i) % pattern.size()];
        for (const Run& r : Runs(steps)) {
          // An 8 takes the root here and is raised an octave below; any other unlisted value plays
          // the plain root.
          const int tone = r.value == 1 ? 0 : r.value == 3 ? 1 : r.value == 5 ? 2 : 0;
          int degree = chordTone(chord, tone) - degrees;  // an octave under the pad
          if (r.value == 8) degree += degrees;
          piece.notes.push_back({ScoreNote::Voice::Bass, barStart + r.beat * beat, r.beats * beat,
                                 DegreePitch(root, semis, degree), level(r.beat == 0 ? 1.f : 0.85f)});
        }
      }
      // Calls land anywhere in the bar.
      if (!score.calls.empty() && score.callsPerBar > 0) {
        float expected = score.callsPerBar;
        int count = static_cast<int>(expected);
        // The fraction is the chance of one more: 1.25 calls per bar gives one call, and a second
        // in about a quarter of the bars.
        if (choose.Unit() < expected - static_cast<float>(count)) ++count;
        for (int c = 0; c < count; ++c) {
          const double at = barStart + choose.Unit() * bpb * beat;
          const int which = choose.Below(static_cast<int>(score.calls.size()));
          // Shifts the pitch by up to two semitones either way, a factor of about 0.89 to 1.12.
          const float ratio = std::exp2((choose.Unit() * 4 - 2) / 12);
          piece.notes.push_back({ScoreNote::Voice::Call, at, 0, ratio, level(1.f), which});
        }
      }
    }
    bar += bars;
  }
  piece.bars = bar;
  piece.seconds = static_cast<double>(bar * bpb) * beat;
  // Stable, so notes with equal starts keep the order they were made in and the result stays
  // repeatable.
  std::stable_sort(piece.notes.begin(), piece.notes.end(),
                   [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
  return piece;
}

}  // namespace hg
