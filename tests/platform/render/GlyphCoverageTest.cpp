// The interface's faces are rasterised for Latin text and a short list of
// symbols only; a character of the shipped content outside them would be
// drawn as the font's fallback glyph. Every string of every content file
// (read as UTF-8, with JSON's \u escapes) must be covered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/UiFonts.h"

namespace hg {
namespace {

// The characters of `text` above ASCII: UTF-8 sequences and \uXXXX escapes.
std::vector<char32_t> WideCharacters(const std::string& text) {
  std::vector<char32_t> found;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
      const char32_t code = static_cast<char32_t>(std::stoul(text.substr(i + 2, 4), nullptr, 16));
      if (code >= 0x80) found.push_back(code);
      i += 5;
    } else if (c >= 0xC0) {
      const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      char32_t code = c & (0x3F >> extra);
      for (int k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
      found.push_back(code);
      i += static_cast<size_t>(extra);
    }
  }
  return found;
}

TEST(GlyphCoverageTest, FacesCoverEveryCharacterOfTheShippedContent) {
  // The reader itself, on characters in and out of the faces' ranges.
  EXPECT_EQ(WideCharacters("DAY \xE2\x98\x80 \\u263E caf\xC3\xA9"), (std::vector<char32_t>{0x2600, 0x263E, 0xE9}));
  for (char32_t covered : {U'A', U'\u00E9', U'\u2014', U'\u2192', U'\u2212', U'\u25B2', U'\u2600', U'\u263E'}) {
    EXPECT_TRUE(UiFonts::Covers(covered)) << static_cast<unsigned>(covered);
  }
  EXPECT_FALSE(UiFonts::Covers(U'\u2602'));  // an umbrella: never drawn

  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(HG_TEST_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    // The texts in other languages add their characters to the faces at run time (below).
    if (entry.path().parent_path().filename() == "texts") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char32_t code : WideCharacters(text)) {
      std::ostringstream hex;
      hex << std::hex << static_cast<unsigned>(code);
      EXPECT_TRUE(UiFonts::Covers(code)) << entry.path() << " holds U+" << hex.str()
                                         << ", which the interface's faces do not";
    }
  }
  EXPECT_GT(files, 0) << "no content under " << HG_TEST_ASSETS_DIR;
}

TEST(GlyphCoverageTest, TheTextsOfALanguageInUseBringTheirOwnCharacters) {
  EXPECT_FALSE(UiFonts::Covers(U'\u0416'));  // Ж
  EXPECT_FALSE(UiFonts::Covers(U'\u0142'));  // ł
  UiFonts::AddCharacters({"\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C", "Wzn\xC3\xB3w \xC5\x82"});  // "Жизнь", "Wznów ł"
  for (char32_t c : {U'\u0416', U'\u0438', U'\u0437', U'\u043D', U'\u044C', U'\u0142', U'\u00F3'}) {
    EXPECT_TRUE(UiFonts::Covers(c)) << static_cast<unsigned>(c);
  }
  EXPECT_FALSE(UiFonts::Covers(U'\u0417')) << "only the characters the texts use";
}

}  // namespace
}  // namespace hg
