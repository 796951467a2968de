/*
 * Checks the text table against the shipped JSON file and against small broken ones written to a
 * temporary folder. English texts serve as the lookup keys, so the first test takes its keys from
 * TextsInUse and asks for each in the other languages. The second pins how locale codes map to a
 * listed language, and the last that a failed Load names both the path and the fault. SetLanguage
 * changes what later Get calls on the same table return, so those calls depend on their order.
 */
#include "platform/scene/TextTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hg {
namespace {

const std::string kShipped = std::string(HG_TEST_ASSETS_DIR) + "/texts/menu.json";

TEST(TextTable, TheShippedTableHasEveryTextInEveryLanguage) {
  auto table = TextTable::Load(kShipped);
  ASSERT_TRUE(table) << table.Error();
  EXPECT_EQ(table.Value().Languages(), (std::vector<std::string>{"en", "de", "fr", "es", "pt-BR", "pl", "tr", "ru"}));
  TextTable t = table.Value();
  const std::vector<std::string> english = t.TextsInUse();
  ASSERT_GT(english.size(), 20u);
  for (const std::string& language : t.Languages()) {
    // An English text is its own key, so the inequality below would fail for this language.
    if (language == "en") continue;
    t.SetLanguage(language);
    for (const std::string& text : english) {
      const std::string translated = t.Get(text);
      EXPECT_FALSE(translated.empty()) << language << ": " << text;
      // "Vibration" is the same word in German and French; no other text may be left in English.
      if (text.size() > 12) {
        EXPECT_NE(translated, text) << language << " lacks: " << text;
      }
    }
  }
}

TEST(TextTable, SystemAndPlayerCodesFindTheirLanguageAndEnglishIsTheFallback) {
  TextTable t = TextTable::Load(kShipped).Value();
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"de-AT", "de"}, {"DE", "de"},       {"pt_BR.UTF-8", "pt-BR"}, {"pt_PT", "pt-BR"},
      {"pt", "pt-BR"},       {"ru_RU", "ru"}, {"tr_TR@x", "tr"},  {"C.UTF-8", ""},          {"POSIX", ""},
      {"ja_JP", ""},         {"", ""},
  };
  for (const auto& [code, language] : cases) EXPECT_EQ(t.Match(code), language) << code;
  // ja_JP matches nothing and is passed over, fr_CA gives fr, and de is not reached: the order of
  // preference decides.
  EXPECT_EQ(t.Choose({"ja_JP", "fr_CA", "de"}), "fr");
  EXPECT_EQ(t.Choose({"C"}), "en");

  t.SetLanguage("pl");
  EXPECT_EQ(t.Get("Resume"), "Wzn\xC3\xB3w");
  EXPECT_EQ(t.Get("A text no table has"), "A text no table has");
  // An unlisted code leads back to English; had pl stayed selected, the Polish word would come out
  // below.
  t.SetLanguage("xx");
  EXPECT_EQ(t.Get("Resume"), "Resume");
}

TEST(TextTable, ABrokenTableSaysWhichFileAndWhat) {
  const auto dir = std::filesystem::temp_directory_path() / ("hg_texts_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not a JSON object"},
      {R"({"languages":["de"],"texts":{}})", "starts with \"en\""},
      {R"({"languages":["en","de"],"texts":{"Back":{"fr":"Retour"}}})", "which \"languages\" does not list"},
      {R"({"languages":["en","de"],"texts":{"Back":{"de":3}}})", "is not a text"},
  };
  for (const auto& [text, says] : cases) {
    // Each round overwrites the same file. The temporary stream closes at the end of its
    // statement, so Load reads the whole text.
    const std::string path = (dir / "menu.json").string();
    std::ofstream(path) << text;
    auto table = TextTable::Load(path);
    ASSERT_FALSE(table) << text;
    EXPECT_NE(table.Error().find(path), std::string::npos) << table.Error();
    EXPECT_NE(table.Error().find(says), std::string::npos) << table.Error();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hg
