/*
 * Reads a JSON table of translations keyed by English text, picks one of its languages for a
 * system or player code, and looks texts up in it. Load checks the whole file and fails at the
 * first thing wrong, so a finished table holds translations only for languages it lists. Match and
 * Choose merely name a language; lookups change once that name is passed to SetLanguage. Get
 * returns its English key wherever a translation is missing.
 */
#include "platform/scene/TextTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace hg {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

Result<TextTable> TextTable::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // line turns into an ordinary failure.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Fail(path + ": not a JSON object");
  TextTable table;
  const auto languages = json.find("languages");
  // The emptiness test has to come before the look at element 0.
  if (languages == json.end() || !languages->is_array() || languages->empty() || (*languages)[0] != "en") {
    return Fail(path + ": \"languages\" must be a list that starts with \"en\"");
  }
  for (const auto& l : *languages) {
    if (!l.is_string()) return Fail(path + ": \"languages\" holds " + l.dump() + ", not a code");
    table.languages_.push_back(l);
  }
  const auto texts = json.find("texts");
  if (texts == json.end() || !texts->is_object()) return Fail(path + ": \"texts\" must be an object");
  for (const auto& [english, byLanguage] : texts->items()) {
    if (!byLanguage.is_object()) return Fail(path + ": texts.\"" + english + "\" must be an object of languages");
    for (const auto& [language, translated] : byLanguage.items()) {
      if (!translated.is_string()) return Fail(path + ": texts.\"" + english + "\"." + language + " is not a text");
      // Codes are compared exactly, case included: "pt-br" is refused when the list says "pt-BR",
      // because Get would never find it.
      if (std::find(table.languages_.begin(), table.languages_.end(), language) == table.languages_.end()) {
        return Fail(path + ": texts.\"" + english + "\" has \"" + language + "\", which \"languages\" does not list");
      }
      table.texts_[english][language] = translated;
    }
  }
  return table;
}

std::string TextTable::Match(const std::string& code) const {
  // "de_DE.UTF-8@euro" -> "de-de"
  std::string wanted = Lower(code.substr(0, code.find_first_of(".@")));
  std::replace(wanted.begin(), wanted.end(), '_', '-');
  // "C.UTF-8" has become "c" by now; such locale names stand for no language.
  if (wanted.empty() || wanted == "c" || wanted == "posix") return {};
  const std::string base = wanted.substr(0, wanted.find('-'));
  std::string byBase;
  // An exact match wins even after an earlier base match, so the loop runs on. "de-AT" becomes
  // "de-at" with base "de" and, with no such entry, gives the first listed "de" language.
  for (const std::string& l : languages_) {
    const std::string lower = Lower(l);
    if (lower == wanted) return l;
    if (byBase.empty() && lower.substr(0, lower.find('-')) == base) byBase = l;
  }
  return byBase;
}

std::string TextTable::Choose(const std::vector<std::string>& preferred) const {
  for (const std::string& code : preferred) {
    if (std::string l = Match(code); !l.empty()) return l;
  }
  return "en";
}

std::string TextTable::Get(const std::string& english) const {
  // English is the key itself, so an "en" entry in a row is never read.
  if (language_ == "en") return english;
  const auto row = texts_.find(english);
  if (row == texts_.end()) return english;
  const auto text = row->second.find(language_);
  return text == row->second.end() ? english : text->second;
}

std::vector<std::string> TextTable::TextsInUse() const {
  std::vector<std::string> texts;
  for (const auto& [english, byLanguage] : texts_) texts.push_back(Get(english));
  return texts;
}

}  // namespace hg
