#pragma once
// The player-facing texts in other languages: a table in the content
// (assets/texts/menu.json) keyed by the English text as the game has it,
// which stays the source and the default. A text without a translation,
// or a language the table does not have, reads as the English.
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

class TextTable {
 public:
  /// Reads the table at `path`. Fails with the file and what is wrong in it.
  static Result<TextTable> Load(const std::string& path);

  /// The languages the table has ("en" first), as BCP 47 codes ("pt-BR").
  const std::vector<std::string>& Languages() const { return languages_; }
  /// The table's language for a system's or a player's code: "de_DE.UTF-8",
  /// "de-AT" and "DE" give "de"; "pt_BR" and "pt" give "pt-BR"; empty when none fits.
  std::string Match(const std::string& code) const;
  /// The first of `preferred` (most wanted first) the table has, else "en".
  std::string Choose(const std::vector<std::string>& preferred) const;

  /// Texts are given in `language` from now on (one the table lacks: English).
  void SetLanguage(const std::string& language) { language_ = language; }
  const std::string& Language() const { return language_; }
  /// `english` in the current language.
  std::string Get(const std::string& english) const;
  /// Every text of the current language (the faces are rasterised for their characters).
  std::vector<std::string> TextsInUse() const;

 private:
  std::vector<std::string> languages_;
  std::map<std::string, std::map<std::string, std::string>> texts_;  // english -> language -> text
  std::string language_ = "en";
};

}  // namespace hg
