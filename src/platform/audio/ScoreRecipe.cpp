/*
 * Turns the text fields of a score into numbers and names its members for the field visitor.
 * Tokens splits a text at white space, and the public parsers read the tokens in order, stopping
 * at the first they can't take with a message that quotes it. Phrases and bass patterns share
 * ParseSteps and differ only in the reader that decides which tokens are notes. An empty text is a
 * failure for the four parsers, not an empty result.
 */
#include "platform/audio/ScoreRecipe.h"

#include <array>
#include <cctype>
#include <sstream>

namespace hg {
namespace {

// A bar line is dropped only when it stands alone: "1 | 5" gives two tokens, while "1|5" stays one
// token, which the parsers then refuse.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string t;
  while (in >> t) {
    if (t != "|") out.push_back(t);
  }
  return out;
}

// std::stoi stops quietly at the first character that is no digit, so the count it used is
// compared with the token's size: "3x" reads 3 but uses 1 of 2 characters and is refused. `value`
// may have changed even when the result is false.
bool ParseInt(const std::string& t, int& value) {
  std::size_t used = 0;
  try {
    value = std::stoi(t, &used);
  } catch (...) {
    return false;
  }
  return used == t.size();
}

// Steps of one beat each: a note that `note` reads, "." or "-".
template <class NoteReader>
Result<std::vector<ScoreStep>> ParseSteps(const std::string& text, const char* expected, NoteReader note) {
  std::vector<ScoreStep> out;
  for (const std::string& t : Tokens(text)) {
    int n = 0;
    // The two signs are compared as whole tokens before the reader is asked, so "-" is a rest
    // while "-3" still reaches the reader as a number.
    if (t == ".") out.push_back({ScoreStep::Kind::Hold, 0});
    else if (t == "-") out.push_back({ScoreStep::Kind::Rest, 0});
    else if (note(t, n)) out.push_back({ScoreStep::Kind::Note, n});
    else return Fail("\"" + t + "\" is no step (" + expected + ", \".\" or \"-\")");
  }
  if (out.empty()) return Fail("no steps");
  return out;
}

}  // namespace

void ScoreVariation::VisitFields(FieldVisitor& v) {
  v.Field("transpose", transpose);
  v.Field("octave", octave);
  v.Field("invert", invert);
  v.Field("reverse", reverse);
  v.Field("thin", thin);
  v.Field("fill", fill);
  v.Field("lead", lead);
  v.Field("arpeggio", arpeggio);
  v.Field("bass", bass);
}

void ScoreRecipe::VisitFields(FieldVisitor& v) {
  v.Field("beat", beat);
  v.Field("beatsPerBar", beatsPerBar);
  v.Field("root", root);
  v.Field("scale", scale);
  v.Field("progressions", progressions);
  v.Field("phrases", phrases);
  v.Field("bassPatterns", bassPatterns);
  v.Field("variations", variations);
  v.Field("sections", sections);
  v.Field("lead", lead);
  v.Field("pad", pad);
  v.Field("bass", bass);
  v.Field("calls", calls);
  v.Field("callsPerBar", callsPerBar);
  v.Field("humanize", humanize);
}

Result<std::vector<int>> ScoreRecipe::ParseProgression(const std::string& text) {
  static const std::array<const char*, 7> kRoman = {"i", "ii", "iii", "iv", "v", "vi", "vii"};
  std::vector<int> out;
  for (const std::string& t : Tokens(text)) {
    std::string lower;
    for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Case is folded away, so "vi" and "VI" both give 5; the result holds the degree alone, not a
    // major or minor mark.
    int degree = -1;
    for (int i = 0; i < 7; ++i) {
      if (lower == kRoman[static_cast<std::size_t>(i)]) degree = i;
    }
    int n = 0;
    // Digits are tried only when no numeral matched, and shift to count from 0: "5" gives 4, "8"
    // is refused.
    if (degree < 0 && ParseInt(t, n) && n >= 1 && n <= 7) degree = n - 1;
    if (degree < 0) return Fail("\"" + t + "\" is no chord (a degree 1-7 or I-VII)");
    out.push_back(degree);
  }
  if (out.empty()) return Fail("no chords");
  return out;
}

Result<std::vector<ScoreStep>> ScoreRecipe::ParsePhrase(const std::string& text) {
  return ParseSteps(text, "a degree from -14 to 22", [](const std::string& t, int& n) {
    return ParseInt(t, n) && n >= -14 && n <= 22;
  });
}

Result<std::vector<ScoreStep>> ScoreRecipe::ParseBass(const std::string& text) {
  return ParseSteps(text, "a chord tone 1, 3, 5 or 8", [](const std::string& t, int& n) {
    // Matching the text first keeps out other spellings of the same number, such as "03" or "+3",
    // which ParseInt alone would take.
    return (t == "1" || t == "3" || t == "5" || t == "8") && ParseInt(t, n);
  });
}

Result<std::vector<int>> ScoreRecipe::ParseScale(const std::string& text) {
  std::vector<int> out;
  for (const std::string& t : Tokens(text)) {
    int n = 0;
    if (!ParseInt(t, n) || n < 0 || n > 11) return Fail("\"" + t + "\" is no semitone from 0 to 11");
    if (!out.empty() && n <= out.back()) return Fail("the semitones must rise");
    out.push_back(n);
  }
  // The loop checks only the range and the rise, so "2 4 7" gets through it and is refused here.
  if (out.empty() || out.front() != 0) return Fail("a scale starts at 0");
  return out;
}

}  // namespace hg
