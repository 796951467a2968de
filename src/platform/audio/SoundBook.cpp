/*
 * Reads the sound book from JSON and checks its values before handing it out. Load fetches the
 * text and Parse does the rest: it fills a SoundBook, then walks the sounds, the theme and the
 * mix. CheckLayer and CheckScore add their findings to one shared list, so an author sees the
 * problems together rather than one per run. The book is returned only if that list is still empty
 * at the end; otherwise its entries are joined into one failure. Text that can't be read as JSON
 * fails at once, before these checks.
 */
#include "platform/audio/SoundBook.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/scene/ContentFile.h"
#include "platform/scene/JsonFields.h"

namespace hg {
namespace {

// Longer sounds are authoring slips (a hold in milliseconds typed as seconds).
constexpr float kLongestSound = 30;

// Adds one entry per broken rule and goes on, so one layer can report several. `at` is the layer's
// JSON path, such as "/sounds/3/layers/0", and the field's name is put after it. The same rules
// serve a sound's layers, a score's instruments and calls, and the theme's instruments.
void CheckLayer(const SoundLayer& l, const std::string& at, std::vector<std::string>& errors) {
  static const std::set<std::string> kWaves{"sine", "square", "saw", "triangle", "noise"};
  if (!kWaves.contains(l.wave)) {
    errors.push_back(at + "/wave: unknown wave \"" + l.wave + "\" (sine, square, saw, triangle or noise)");
  }
  // The test is a negated "in range" rather than "value < 0" because a NaN fails every comparison:
  // this way it is reported, the other way it would pass. The other float ranges here are written
  // likewise.
  auto nonNegative = [&](const char* name, float value) {
    if (!(value >= 0)) errors.push_back(at + "/" + name + ": must be 0 or more, got " + std::to_string(value));
  };
  auto unit = [&](const char* name, float value) {
    if (!(value >= 0 && value <= 1)) errors.push_back(at + "/" + name + ": must be in [0, 1], got " + std::to_string(value));
  };
  nonNegative("delay", l.delay);
  nonNegative("attack", l.attack);
  nonNegative("hold", l.hold);
  nonNegative("release", l.release);
  nonNegative("punch", l.punch);
  nonNegative("frequency", l.frequency);
  nonNegative("slideTo", l.slideTo);
  nonNegative("vibratoDepth", l.vibratoDepth);
  nonNegative("vibratoRate", l.vibratoRate);
  nonNegative("tremoloRate", l.tremoloRate);
  nonNegative("lowpass", l.lowpass);
  nonNegative("highpass", l.highpass);
  unit("tremoloDepth", l.tremoloDepth);
  unit("volume", l.volume);
  // Both ends are left out: at 0 or 1 a square wave would stay on one side for its whole period
  // and have no pitch.
  if (!(l.duty > 0 && l.duty < 1)) errors.push_back(at + "/duty: must be between 0 and 1, got " + std::to_string(l.duty));
  // The delay counts too: a delay of 5 s, a hold of 20 s and a release of 6 s end after 31 s and
  // are refused, though no part is over 30.
  if (l.End() > kLongestSound) errors.push_back(at + ": ends after " + std::to_string(l.End()) + " s (at most 30)");
}

// A bed's piece longer than this is a slip too (sections typed for bars).
constexpr float kLongestPiece = 600;

// Expects a score that is meant to be there: the caller skips it when the beat is 0, which would
// otherwise be faulted on its first check. Paths are built from `at`, as in CheckLayer.
void CheckScore(const ScoreRecipe& score, const std::string& at, std::vector<std::string>& errors) {
  auto fault = [&](const std::string& field, const std::string& problem) { errors.push_back(at + "/" + field + ": " + problem); };
  if (!(score.beat > 0 && score.beat <= 4)) fault("beat", "must be in (0, 4] seconds");
  if (score.beatsPerBar < 1 || score.beatsPerBar > 16) fault("beatsPerBar", "must be from 1 to 16");
  if (score.sections < 1 || score.sections > 256) fault("sections", "must be from 1 to 256");
  // The root goes through the theme's note parser, which takes a whole line of notes, so the count
  // must be checked as well: "C3 E3" parses but is two notes. A pitch of 0 or less is a rest in
  // the theme and can't be a key's root.
  auto root = ThemePart::ParseNotes(score.root);
  if (!root || root.Value().size() != 1 || root.Value()[0] <= 0) fault("root", "\"" + score.root + "\" is no note such as C3");
  if (auto scale = ScoreRecipe::ParseScale(score.scale); !scale) fault("scale", scale.Error());
  // Runs one parser over a list of texts and reports a bad item under its index, as in
  // "phrases/2". `needed` decides whether an empty list is itself a fault; bass patterns may be
  // left out.
  auto list = [&](const char* name, const std::vector<std::string>& items, auto parse, bool needed) {
    if (needed && items.empty()) fault(name, "needs at least one");
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (auto r = parse(items[i]); !r) fault(std::string(name) + "/" + std::to_string(i), r.Error());
    }
  };
  list("progressions", score.progressions, ScoreRecipe::ParseProgression, true);
  list("phrases", score.phrases, ScoreRecipe::ParsePhrase, true);
  list("bassPatterns", score.bassPatterns, ScoreRecipe::ParseBass, false);
  if (score.variations.empty()) fault("variations", "needs at least one");
  for (std::size_t i = 0; i < score.variations.size(); ++i) {
    const ScoreVariation& v = score.variations[i];
    const std::string vat = "variations/" + std::to_string(i) + "/";
    if (!(v.thin >= 0 && v.thin <= 1)) fault(vat + "thin", "must be in [0, 1]");
    if (!(v.fill >= 0 && v.fill <= 1)) fault(vat + "fill", "must be in [0, 1]");
    // Index 0 is accepted even with no patterns, because it is the default of a variation and the
    // patterns are optional. Above 0 it must exist: with two patterns 1 passes and 2 is a fault.
    // The sign is tested first, as the cast would turn a negative index into a huge one.
    if (v.bass < 0 || (v.bass > 0 && static_cast<std::size_t>(v.bass) >= score.bassPatterns.size())) {
      fault(vat + "bass", "there is no bass pattern " + std::to_string(v.bass));
    }
    // The octave shares this check and is reported under "transpose" too.
    if (std::abs(v.transpose) > 14 || std::abs(v.octave) > 2) fault(vat + "transpose", "at most 14 steps and 2 octaves either way");
  }
  if (!(score.callsPerBar >= 0 && score.callsPerBar <= 16)) fault("callsPerBar", "must be from 0 to 16");
  if (!(score.humanize >= 0 && score.humanize <= 1)) fault("humanize", "must be in [0, 1]");
  CheckLayer(score.lead, at + "/lead", errors);
  CheckLayer(score.pad, at + "/pad", errors);
  CheckLayer(score.bass, at + "/bass", errors);
  for (std::size_t i = 0; i < score.calls.size(); ++i) CheckLayer(score.calls[i], at + "/calls/" + std::to_string(i), errors);
}

}  // namespace

Result<SoundBook> SoundBook::Load(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return Fail(path + ": cannot be read");
  return Parse(text.Value(), path);
}

Result<SoundBook> SoundBook::Parse(const std::string& text, const std::string& file) {
  SoundBook book;
  if (auto r = ReadJson(text, book, true); !r) return Fail(file + ": " + r.Error());
  std::vector<std::string> errors;
  std::set<std::string> names;
  for (size_t i = 0; i < book.sounds.size(); ++i) {
    const SoundRecipe& s = book.sounds[i];
    std::string at = "/sounds/" + std::to_string(i);
    if (s.name.empty()) errors.push_back(at + "/name: missing");
    // The set refuses a name it already holds, so the later sound is the one reported. Find
    // returns the first match, and a second sound of the same name could not be reached through
    // it.
    if (!names.insert(s.name).second) errors.push_back(at + "/name: \"" + s.name + "\" is named twice");
    if (s.bus != "effects" && s.bus != "music") errors.push_back(at + "/bus: \"" + s.bus + "\" is neither effects nor music");
    if (!(s.volume >= 0 && s.volume <= 1)) errors.push_back(at + "/volume: must be in [0, 1]");
    // A score can stand in for the layers, which are then only an optional drone.
    if (s.layers.empty() && !s.score.Present()) errors.push_back(at + "/layers: a sound needs at least one layer");
    for (size_t j = 0; j < s.layers.size(); ++j) CheckLayer(s.layers[j], at + "/layers/" + std::to_string(j), errors);
    if (s.variants < 1 || s.variants > 16) errors.push_back(at + "/variants: must be from 1 to 16");
    if (!(s.pitchSpread >= 0 && s.pitchSpread <= 12)) errors.push_back(at + "/pitchSpread: must be from 0 to 12 semitones");
    if (!(s.filterSpread >= 0 && s.filterSpread <= 1)) errors.push_back(at + "/filterSpread: must be in [0, 1]");
    if (!(s.volumeSpread >= 0 && s.volumeSpread <= 1)) errors.push_back(at + "/volumeSpread: must be in [0, 1]");
    // A negative beat doesn't count as present, yet it is no plain 0 either. Testing for both
    // sends it to CheckScore, which reports it instead of letting it pass as a sound without a
    // score.
    if (s.score.Present() || s.score.beat != 0) {
      // Remembers how many problems there were, so the length below is judged only if the score
      // added none; a bound worked out from faulty numbers would be a misleading second message.
      const size_t before = errors.size();
      CheckScore(s.score, at + "/score", errors);
      if (!s.loop) errors.push_back(at + "/score: a scored sound is a bed, so it loops");
      // Bounded before anything is composed: every section the longest progression.
      std::size_t longest = 0;
      // Progressions that don't parse are passed over here, as CheckScore has already reported
      // them.
      for (const std::string& p : s.score.progressions) {
        if (auto chords = ScoreRecipe::ParseProgression(p)) longest = std::max(longest, chords.Value().size());
      }
      // One chord lasts one bar, so this is sections x chords x beats x seconds: 16 sections of 4
      // chords, 4 beats a bar and 0.5 s a beat give 128 s, while 8 chords at 2 s a beat give 1024
      // s and are refused. The first cast makes the whole product a double, so it can't overflow
      // an int.
      const double bound = static_cast<double>(s.score.sections) * static_cast<double>(longest) *
                           s.score.beatsPerBar * s.score.beat;
      if (errors.size() == before && bound > kLongestPiece) {
        errors.push_back(at + "/score: the piece may last " + std::to_string(bound) + " s (at most 600)");
      }
    }
  }
  const ThemeRecipe& t = book.theme;
  if (!(t.beat > 0 && t.beat <= 4)) errors.push_back("/theme/beat: must be in (0, 4] seconds");
  if (!(t.volume >= 0 && t.volume <= 1)) errors.push_back("/theme/volume: must be in [0, 1]");
  for (size_t i = 0; i < t.parts.size(); ++i) {
    std::string at = "/theme/parts/" + std::to_string(i);
    // Each parsed entry takes one beat, rests included: at 0.5 s a beat 60 entries fill the 30 s
    // exactly and 61 are too long. The last note's ring is not counted.
    auto notes = ThemePart::ParseNotes(t.parts[i].notes);
    if (!notes) errors.push_back(at + "/notes: " + notes.Error());
    else if (static_cast<float>(notes.Value().size()) * t.beat > kLongestSound) errors.push_back(at + "/notes: longer than 30 s");
    CheckLayer(t.parts[i].instrument, at + "/instrument", errors);
  }
  if (!(book.mix.effects >= 0 && book.mix.effects <= 4)) errors.push_back("/mix/effects: must be in [0, 4]");
  if (!(book.mix.music >= 0 && book.mix.music <= 4)) errors.push_back("/mix/music: must be in [0, 4]");
  if (!errors.empty()) {
    std::string message;
    // The line break goes before every entry but the first, and each line names the file, so it
    // can be read on its own.
    for (const std::string& e : errors) message += (message.empty() ? "" : "\n") + file + ": " + e;
    return Fail(message);
  }
  return book;
}

// Searches in book order. The pointer leads into `sounds`, so it holds only while the book lives
// and that vector is not changed.
const SoundRecipe* SoundBook::Find(const std::string& name) const {
  for (const SoundRecipe& s : sounds) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void MixRecipe::VisitFields(FieldVisitor& v) {
  v.Field("effects", effects);
  v.Field("music", music);
}

void SoundBook::VisitFields(FieldVisitor& v) {
  v.Field("sounds", sounds);
  v.Field("theme", theme);
  v.Field("mix", mix);
}

}  // namespace hg
