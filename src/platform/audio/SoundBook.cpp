/*
 * Reads the authored sounds and theme from JSON and lets a book out only when it passes the checks
 * here. Load reads the file's text and hands it to Parse, which fills the book and then collects
 * problems in one list instead of stopping at the first. CheckLayer serves both a sound's layers
 * and the instruments of the theme's parts, so the same limits hold for both. Its callers pass the
 * JSON path of the layer as a prefix for the messages.
 */
#include "platform/audio/SoundBook.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/scene/JsonFields.h"

namespace hg {
namespace {

// Longer sounds are authoring slips (a hold in milliseconds typed as seconds).
constexpr float kLongestSound = 30;

// Appends a message for each limit the layer breaks and returns nothing; the caller learns of
// trouble from `errors` having grown.
void CheckLayer(const SoundLayer& l, const std::string& at, std::vector<std::string>& errors) {
  static const std::set<std::string> kWaves{"sine", "square", "saw", "triangle", "noise"};
  if (!kWaves.contains(l.wave)) {
    errors.push_back(at + "/wave: unknown wave \"" + l.wave + "\" (sine, square, saw, triangle or noise)");
  }
  // The tests are negated so that NaN, for which `>=` is false, is reported as well.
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
  // Both ends are excluded: at 0 or 1 a square wave would never change sign and give no tone.
  if (!(l.duty > 0 && l.duty < 1)) errors.push_back(at + "/duty: must be between 0 and 1, got " + std::to_string(l.duty));
  if (l.End() > kLongestSound) errors.push_back(at + ": ends after " + std::to_string(l.End()) + " s (at most 30)");
}

}  // namespace

Result<SoundBook> SoundBook::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

Result<SoundBook> SoundBook::Parse(const std::string& text, const std::string& file) {
  SoundBook book;
  // Text that cannot be read into the book fails at once, since the checks below need filled
  // fields.
  if (auto r = ReadJson(text, book, true); !r) return Fail(file + ": " + r.Error());
  std::vector<std::string> errors;
  std::set<std::string> names;
  for (size_t i = 0; i < book.sounds.size(); ++i) {
    const SoundRecipe& s = book.sounds[i];
    std::string at = "/sounds/" + std::to_string(i);
    if (s.name.empty()) errors.push_back(at + "/name: missing");
    // insert() reports false when the name is already in the set, so the message lands on the
    // later of two equal names.
    if (!names.insert(s.name).second) errors.push_back(at + "/name: \"" + s.name + "\" is named twice");
    if (s.bus != "effects" && s.bus != "music") errors.push_back(at + "/bus: \"" + s.bus + "\" is neither effects nor music");
    if (!(s.volume >= 0 && s.volume <= 1)) errors.push_back(at + "/volume: must be in [0, 1]");
    if (s.layers.empty()) errors.push_back(at + "/layers: a sound needs at least one layer");
    for (size_t j = 0; j < s.layers.size(); ++j) CheckLayer(s.layers[j], at + "/layers/" + std::to_string(j), errors);
  }
  const ThemeRecipe& t = book.theme;
  if (!(t.beat > 0 && t.beat <= 4)) errors.push_back("/theme/beat: must be in (0, 4] seconds");
  if (!(t.volume >= 0 && t.volume <= 1)) errors.push_back("/theme/volume: must be in [0, 1]");
  for (size_t i = 0; i < t.parts.size(); ++i) {
    std::string at = "/theme/parts/" + std::to_string(i);
    // Notes are parsed here only to check them; the book keeps the text. At a beat of 0.25 s, 120
    // notes last exactly 30 s and pass, while 121 last 30.25 s and fail.
    auto notes = ThemePart::ParseNotes(t.parts[i].notes);
    if (!notes) errors.push_back(at + "/notes: " + notes.Error());
    else if (static_cast<float>(notes.Value().size()) * t.beat > kLongestSound) errors.push_back(at + "/notes: longer than 30 s");
    CheckLayer(t.parts[i].instrument, at + "/instrument", errors);
  }
  if (!errors.empty()) {
    std::string message;
    // One line per problem, with no newline before the first.
    for (const std::string& e : errors) message += (message.empty() ? "" : "\n") + file + ": " + e;
    return Fail(message);
  }
  return book;
}

// Returns the first match, pointing into `sounds`: the pointer holds only while the book lives and
// that vector is unchanged.
const SoundRecipe* SoundBook::Find(const std::string& name) const {
  for (const SoundRecipe& s : sounds) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void SoundBook::VisitFields(FieldVisitor& v) {
  v.Field("sounds", sounds);
  v.Field("theme", theme);
}

}  // namespace hg
