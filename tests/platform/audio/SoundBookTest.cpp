// The sound book: the shipped one reads and every sound in it is made;
// a book with faults is refused with the file, the field and the fault;
// synthesis gives the pitch, the length and the same samples every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/SoundBook.h"
#include "platform/audio/SoundSynth.h"

namespace hg {
namespace {

// The checks run from JSON text to samples: SoundBook's Load and Parse turn text into recipes or
// an error, and SoundSynth renders a recipe to floats at the rate set here. The refusal cases wrap
// one fault in a small book through Sound or Score, while the synthesis tests skip JSON and begin
// with the recipe OneLayer fills in. Pitch is judged by counting sign changes, so no stored
// samples are needed. Loops are judged by comparing the jump from the last sample to the first
// with the steps inside the buffer.
constexpr int kRate = 48000;

TEST(SoundBook, TheShippedBookMakesEverySound) {
  auto book = SoundBook::Load(std::string(HG_TEST_ASSETS_DIR) + "/sound/sounds.json");
  ASSERT_TRUE(book.Ok()) << book.Error();
  EXPECT_GE(book.Value().sounds.size(), 15u);
  for (const SoundRecipe& r : book.Value().sounds) {
    SCOPED_TRACE(r.name);
    std::vector<float> s = SoundSynth::Render(r, kRate);
    // Rounded rather than cut off, so a product that lands just under a whole number still counts
    // as that number of samples.
    EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(r.Length() * kRate)));
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    // The lower bound catches a recipe that renders to near silence, the upper one a mix of layers
    // that goes past full scale.
    EXPECT_GT(peak, 0.01f);
    EXPECT_LE(peak, 1.f);
    if (r.loop) {
      // Round and round without a click where the end meets the start.
      float largestStep = 0;
      for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
      // The wrap is held to the sound's own steepest step, since a noisy bed may jump further
      // between samples than a smooth one.
      EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.5f);
    }
  }
  std::vector<float> theme = SoundSynth::RenderTheme(book.Value().theme, kRate);
  EXPECT_GT(theme.size(), static_cast<size_t>(kRate));
}

struct BadCase {
  const char* what;
  std::string text;
  // Searched for anywhere in the error, so a case may give just the field or the start of the
  // fault, as "ends after" does.
  std::string message;
};

// The members are pasted in front of "layers", so they must end with a comma; the layer text
// stands alone in its braces and must not. With both empty the book holds one sound "s" with one
// layer of defaults.
std::string Sound(const std::string& members, const std::string& layer = "") {
  return R"({"sounds": [{"name": "s", )" + members + R"("layers": [{)" + layer + R"(}]}]})";
}

// Here the members come last, after the beat, so they carry no closing comma. The layer list is
// empty, yet the expected messages name the score, not the missing layers.
std::string Score(const std::string& members, bool loop = true) {
  return R"({"sounds": [{"name": "s", "bus": "music", "loop": )" + std::string(loop ? "true" : "false") +
         R"(, "layers": [], "score": {"beat": 0.5, )" + members + "}}]}";
}

TEST(SoundBook, ABookWithFaultsIsRefusedNamingTheFieldAndTheFault) {
  // Indexes in the paths count from 0, and a repeated name is reported where it comes up again:
  // the second sound, /sounds/1/name.
  const std::vector<BadCase> cases = {
      {"not JSON", "{\"sounds\": [", "book.json: "},
      {"an unknown member", Sound("\"loudness\": 1, "), "loudness"},
      {"an unknown wave", Sound("", "\"wave\": \"sqare\""), "/sounds/0/layers/0/wave: unknown wave \"sqare\""},
      {"a negative time", Sound("", "\"hold\": -1"), "/sounds/0/layers/0/hold: must be 0 or more"},
      {"a duty of one", Sound("", "\"duty\": 1"), "/sounds/0/layers/0/duty: must be between 0 and 1"},
      {"a level above one", Sound("", "\"volume\": 2"), "/sounds/0/layers/0/volume: must be in [0, 1]"},
      {"a sound of minutes", Sound("", "\"hold\": 90"), "/sounds/0/layers/0: ends after"},
      {"an unknown bus", Sound("\"bus\": \"sfx\", "), "/sounds/0/bus: \"sfx\" is neither effects nor music"},
      {"no layers", R"({"sounds": [{"name": "s", "layers": []}]})", "/sounds/0/layers: a sound needs at least one layer"},
      {"a name twice", R"({"sounds": [{"name": "s", "layers": [{}]}, {"name": "s", "layers": [{}]}]})",
       "/sounds/1/name: \"s\" is named twice"},
      {"a note that is none", R"({"theme": {"parts": [{"notes": "C4 H4"}]}})", "/theme/parts/0/notes: \"H4\" is no note"},
      {"takes past the limit", Sound("\"variants\": 40, "), "/sounds/0/variants: must be from 1 to 16"},
      {"a negative spread", Sound("\"pitchSpread\": -1, "), "/sounds/0/pitchSpread: must be from 0 to 12"},
      {"a mix too loud", R"({"mix": {"music": 9}})", "/mix/music: must be in [0, 4]"},
      {"a score that does not loop", Score(R"("progressions": ["I"], "phrases": ["1"], "variations": [{}])", false),
       "/sounds/0/score: a scored sound is a bed, so it loops"},
      {"a chord that is none", Score(R"("progressions": ["I IX"], "phrases": ["1"], "variations": [{}])"),
       "/sounds/0/score/progressions/0: \"IX\" is no chord"},
      {"a step that is none", Score(R"("progressions": ["I"], "phrases": ["1 x"], "variations": [{}])"),
       "/sounds/0/score/phrases/0: \"x\" is no step"},
      {"no phrase", Score(R"("progressions": ["I"], "variations": [{}])"), "/sounds/0/score/phrases: needs at least one"},
      {"a bass pattern missing", Score(R"("progressions": ["I"], "phrases": ["1"], "variations": [{"bass": 2}])"),
       "/sounds/0/score/variations/0/bass: there is no bass pattern 2"},
      {"a scale that falls", Score(R"("scale": "0 4 2", "progressions": ["I"], "phrases": ["1"], "variations": [{}])"),
       "/sounds/0/score/scale: the semitones must rise"},
      {"a piece of an hour", Score(R"("beat": 4, "sections": 256, "progressions": ["I I I I"], "phrases": ["1"], "variations": [{}])"),
       "/sounds/0/score: the piece may last"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto book = SoundBook::Parse(c.text, "book.json");
    ASSERT_FALSE(book.Ok());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test for the name given to Parse.
    EXPECT_EQ(book.Error().rfind("book.json: ", 0), 0u) << book.Error();
    EXPECT_NE(book.Error().find(c.message), std::string::npos) << book.Error();
  }
}

TEST(SoundBook, NotesAreReadAsTheirPitch) {
  // The dash is a rest: it reads as pitch 0 and keeps its place in the list. The others are
  // equal-tempered from A4 at 440, so C4, nine semitones lower, is 440 * 2^(-9/12) = 261.63.
  auto notes = ThemePart::ParseNotes("A4 C4 F#3 Bb4 - A0 C8");
  ASSERT_TRUE(notes.Ok()) << notes.Error();
  const std::vector<float> expected = {440, 261.63f, 185.00f, 466.16f, 0, 27.5f, 4186.0f};
  ASSERT_EQ(notes.Value().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(notes.Value()[i], expected[i], 0.05f) << i;
  // A note needs a capital letter and an octave, with only a known sign between them.
  for (const char* bad : {"A", "A9", "c4", "A#", "Ax4"}) EXPECT_FALSE(ThemePart::ParseNotes(bad).Ok()) << bad;
}

// Lasts 0.01 + 0.5 + 0.01 = 0.52 s, which is 24960 samples at kRate. Tests change the returned
// recipe for what they probe; fields not set here keep their defaults.
SoundRecipe OneLayer(const std::string& wave, float frequency) {
  SoundRecipe r;
  r.name = "probe";
  SoundLayer l;
  l.wave = wave;
  l.frequency = frequency;
  l.attack = 0.01f;
  l.hold = 0.5f;
  l.release = 0.01f;
  r.layers.push_back(l);
  return r;
}

// Zero counts as not negative, so a crossing that lands exactly on 0 is counted once. A plain wave
// gives two per period; a buffer of fewer than two samples gives 0.
int ZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(SoundSynth, PlaysThePitchForTheLengthAndAlwaysTheSame) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    SCOPED_TRACE(wave);
    std::vector<float> s = SoundSynth::Render(OneLayer(wave, 440), kRate);
    EXPECT_EQ(s.size(), static_cast<size_t>(0.52f * kRate));
    // Two crossings per period over 0.52 s of 440 Hz.
    EXPECT_NEAR(ZeroCrossings(s), 2 * 440 * 0.52, 6);
    // The attack and release ramps must bring both ends down to silence, even for a square wave,
    // which has no quiet point of its own.
    EXPECT_NEAR(s.front(), 0, 0.01f);
    EXPECT_NEAR(s.back(), 0, 0.01f);
  }
  SoundRecipe noise = OneLayer("noise", 0);
  // Compared sample for sample, so the noise has to come from a generator that starts the same way
  // at each render.
  EXPECT_EQ(SoundSynth::Render(noise, kRate), SoundSynth::Render(noise, kRate));
  // A slide ends at its target pitch: count crossings in the last tenth.
  SoundRecipe slide = OneLayer("sine", 200);
  slide.layers[0].slideTo = 800;
  std::vector<float> s = SoundSynth::Render(slide, kRate);
  std::vector<float> tail(s.end() - kRate / 10, s.end());
  // The pitch is still climbing during this tenth, so 780 stands in for 800: 156 crossings, give
  // or take 16. A tone stuck at 200 Hz would give about 40.
  EXPECT_NEAR(ZeroCrossings(tail), 2 * 0.1 * 780, 16);
}

TEST(SoundSynth, EachTakeOfASoundIsPitchedApartWithinItsSpread) {
  SoundRecipe shot = OneLayer("sine", 440);
  shot.variants = 6;
  shot.pitchSpread = 2;
  std::vector<int> crossings;
  for (int k = 0; k < shot.variants; ++k) {
    SoundRecipe take = shot.Variant(k);
    EXPECT_EQ(take.name, k == 0 ? "probe" : "probe~" + std::to_string(k));
    crossings.push_back(ZeroCrossings(SoundSynth::Render(take, kRate)));
    // The take is derived afresh on the right-hand side, so both Variant and Render must repeat
    // themselves exactly.
    EXPECT_EQ(SoundSynth::Render(take, kRate), SoundSynth::Render(shot.Variant(k), kRate)) << "always the same take";
  }
  EXPECT_NEAR(crossings[0], 2 * 440 * 0.52, 6) << "the first take as authored";
  // Two semitones either way of 457.6 crossings gives about 408 to 514; the 6 added below is the
  // counting slack.
  const double low = 2 * 440 * 0.52 * std::exp2(-2.0 / 12), high = 2 * 440 * 0.52 * std::exp2(2.0 / 12);
  for (size_t i = 0; i < crossings.size(); ++i) {
    EXPECT_GE(crossings[i], low - 6) << i;
    EXPECT_LE(crossings[i], high + 6) << i;
    // At least five crossings apart over 0.52 s is a difference of roughly 5 Hz.
    for (size_t j = 0; j < i; ++j) EXPECT_GT(std::abs(crossings[i] - crossings[j]), 4) << i << " sounds like " << j;
  }
}

TEST(SoundSynth, ALoopRunsOnSeamlesslyIntoItsStart) {
  SoundRecipe bed = OneLayer("sine", 110.3f);  // no whole number of periods in the loop
  bed.loop = true;
  // Without ramps the ends are not faded to silence, so the seam itself has to be smooth.
  bed.layers[0].attack = 0;
  bed.layers[0].release = 0;
  bed.layers[0].hold = 2;
  std::vector<float> s = SoundSynth::Render(bed, kRate);
  float largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  // The loop holds 220.6 periods. At full scale a plain cut would jump by about 0.59, while
  // neighbouring samples differ by at most about 0.014.
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.5f);
}

}  // namespace
}  // namespace hg
