// The composer: the shipped beds play minutes before they come round, the
// same recipe always composes the same piece, and each variation rule plays
// the phrase as it says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/ScoreComposer.h"
#include "platform/audio/SoundBook.h"

namespace hg {
namespace {

using Voice = ScoreNote::Voice;

// What a bar plays, as notes timed from the bar's start.
using Bar = std::vector<std::tuple<int, long, long, long>>;

std::vector<Bar> Bars(const ScorePiece& piece, double barSeconds) {
  std::vector<Bar> bars(static_cast<size_t>(piece.bars));
  for (const ScoreNote& n : piece.notes) {
    if (n.voice == Voice::Call) continue;  // the birds are scattered, not composed
    const auto bar = static_cast<size_t>(std::floor(n.start / barSeconds + 1e-6));
    bars[bar].emplace_back(static_cast<int>(n.voice), std::lround((n.start - static_cast<double>(bar) * barSeconds) * 1000),
                           std::lround(n.length * 1000), std::lround(n.pitch * 10));
  }
  return bars;
}

TEST(ScoreComposer, TheShippedBedsRunTwoMinutesBeforeTheyComeRound) {
  auto book = SoundBook::Load(std::string(HG_TEST_ASSETS_DIR) + "/sound/sounds.json");
  ASSERT_TRUE(book.Ok()) << book.Error();
  for (const char* name : {"day_bed", "night_bed"}) {
    SCOPED_TRACE(name);
    const SoundRecipe* bed = book.Value().Find(name);
    ASSERT_NE(bed, nullptr);
    ASSERT_TRUE(bed->score.Present());
    const ScorePiece piece = ScoreComposer::Compose(bed->score, bed->Seed());
    EXPECT_GE(piece.seconds, 120);
    EXPECT_NEAR(bed->Length(), piece.seconds, 1e-3);
    // Played round and round, no shift by fewer bars than the piece's own
    // length brings the same music back.
    const std::vector<Bar> bars = Bars(piece, bed->score.beat * bed->score.beatsPerBar);
    const int n = piece.bars;
    for (int shift = 1; shift < n; ++shift) {
      bool same = true;
      for (int i = 0; i < n && same; ++i) same = bars[static_cast<size_t>(i)] == bars[static_cast<size_t>((i + shift) % n)];
      EXPECT_FALSE(same) << "the piece comes round after " << shift << " bars";
    }
    EXPECT_EQ(piece.notes, ScoreComposer::Compose(bed->score, bed->Seed()).notes) << "always the same piece";
    EXPECT_NE(piece.notes, ScoreComposer::Compose(bed->score, bed->Seed() + 1).notes);
  }
}

// One bar of C major: the phrase C D E (E held two beats), the chord C.
ScoreRecipe OneBar(ScoreVariation v) {
  ScoreRecipe s;
  s.beat = 0.5f;
  s.beatsPerBar = 4;
  s.root = "C3";
  s.progressions = {"I"};
  s.phrases = {"1 2 3 ."};
  s.bassPatterns = {"1 . . .", "1 . 5 ."};
  s.variations = {v};
  s.sections = 1;
  s.humanize = 0;
  return s;
}

struct Played {
  double start, length;
  float pitch;
};

std::vector<Played> Voiced(const ScorePiece& p, Voice voice) {
  std::vector<Played> out;
  for (const ScoreNote& n : p.notes) {
    if (n.voice == voice) out.push_back({n.start, n.length, n.pitch});
  }
  return out;
}

struct VariationCase {
  const char* what;
  ScoreVariation variation;
  std::vector<Played> lead;
};

TEST(ScoreComposer, EachVariationPlaysThePhraseAsItSays) {
  const float c4 = 261.63f, d4 = 293.66f, e4 = 329.63f, f4 = 349.23f, b3 = 246.94f, a3 = 220.f;
  ScoreVariation plain, up, octave, invert, reverse, thin, silent;
  up.transpose = 1;
  octave.octave = 1;
  invert.invert = true;
  reverse.reverse = true;
  thin.thin = 1;
  silent.lead = false;
  const std::vector<VariationCase> cases = {
      {"plain", plain, {{0, 0.5, c4}, {0.5, 0.5, d4}, {1, 1, e4}}},
      {"a step up", up, {{0, 0.5, d4}, {0.5, 0.5, e4}, {1, 1, f4}}},
      {"an octave up", octave, {{0, 0.5, 2 * c4}, {0.5, 0.5, 2 * d4}, {1, 1, 2 * e4}}},
      {"mirrored round the first note", invert, {{0, 0.5, c4}, {0.5, 0.5, b3}, {1, 1, a3}}},
      {"pitches reversed, rhythm kept", reverse, {{0, 0.5, e4}, {0.5, 0.5, d4}, {1, 1, c4}}},
      {"thinned to the first note", thin, {{0, 0.5, c4}}},
      {"no melody", silent, {}},
  };
  for (const VariationCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ScorePiece piece = ScoreComposer::Compose(OneBar(c.variation), 1);
    EXPECT_DOUBLE_EQ(piece.seconds, 2);
    const std::vector<Played> lead = Voiced(piece, Voice::Lead);
    ASSERT_EQ(lead.size(), c.lead.size());
    for (size_t i = 0; i < lead.size(); ++i) {
      EXPECT_DOUBLE_EQ(lead[i].start, c.lead[i].start) << i;
      EXPECT_DOUBLE_EQ(lead[i].length, c.lead[i].length) << i;
      EXPECT_NEAR(lead[i].pitch, c.lead[i].pitch, 0.05f) << i;
    }
  }

  // The chord is held through the bar, or broken a note a beat; the bass
  // follows its pattern an octave under the chord.
  const std::vector<Played> held = Voiced(ScoreComposer::Compose(OneBar(plain), 1), Voice::Pad);
  ASSERT_EQ(held.size(), 3u);
  EXPECT_NEAR(held[0].pitch, 130.81f, 0.05f);
  EXPECT_NEAR(held[1].pitch, 164.81f, 0.05f);
  EXPECT_NEAR(held[2].pitch, 196.00f, 0.05f);
  for (const Played& p : held) EXPECT_DOUBLE_EQ(p.length, 2);
  ScoreVariation broken;
  broken.arpeggio = true;
  broken.bass = 1;
  const ScorePiece piece = ScoreComposer::Compose(OneBar(broken), 1);
  const std::vector<Played> arpeggio = Voiced(piece, Voice::Pad);
  ASSERT_EQ(arpeggio.size(), 4u);
  EXPECT_NEAR(arpeggio[1].pitch, 164.81f, 0.05f);
  EXPECT_DOUBLE_EQ(arpeggio[3].start, 1.5);
  const std::vector<Played> bass = Voiced(piece, Voice::Bass);
  ASSERT_EQ(bass.size(), 2u);
  EXPECT_NEAR(bass[0].pitch, 65.41f, 0.05f);
  EXPECT_DOUBLE_EQ(bass[0].length, 1);
  EXPECT_NEAR(bass[1].pitch, 98.00f, 0.05f);
}

}  // namespace
}  // namespace hg
