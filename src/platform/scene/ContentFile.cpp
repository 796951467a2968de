#include "platform/scene/ContentFile.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/scene/JsonText.h"
#include "platform/scene/Log.h"

namespace hg {

namespace fs = std::filesystem;

Result<std::string> ReadTextFile(const std::string& path) {
  // Through SDL's files: in a phone's app they reach the content packed
  // inside it as well as the file system.
  std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> file(SDL_RWFromFile(path.c_str(), "rb"), &SDL_RWclose);
  if (!file) return Fail(path + ": cannot open the file");
  std::string text;
  char block[16 * 1024];
  for (size_t n; (n = SDL_RWread(file.get(), block, 1, sizeof block)) > 0;) text.append(block, n);
  return text;
}

Result<JsonValue> ParseJsonFile(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return Fail(text.Error());
  return ParseContentJson(text.Value(), path);
}

Result<JsonValue> ParseContentJson(std::string_view text, const std::string& path) {
  JsonValue doc;
  if (auto problem = ParseJsonText(text, doc, kMaxContentJsonDepth)) {
    // Where the parser gave up is what a designer needs to find the fault.
    if (problem->syntax) return Fail(path + ": not valid JSON (near byte " + std::to_string(problem->byte) + ")");
    return Fail(path + ": " + problem->path + ": " + problem->problem);
  }
  return doc;
}

// Documents parsed elsewhere get the limit files get when read: the builders
// walk object trees recursively.
Result<void> CheckContentDepth(const JsonValue& doc, const std::string& file) {
  if (auto problem = CheckJsonDepth(doc, kMaxContentJsonDepth)) return Fail(file + ": " + problem->path + ": " + problem->problem);
  return {};
}

Result<void> JoinContentErrors(const std::vector<std::string>& errors) {
  if (errors.empty()) return {};
  std::string msg;
  for (const auto& e : errors) msg += (msg.empty() ? "" : "\n") + e;
  return Fail(msg);
}

std::vector<std::string> JsonFilesIn(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.path().extension() != ".json") continue;
    if (e.is_regular_file()) {
      files.push_back(e.path().string());
    } else {
      Log::Warning(e.path().string() + " is not a file (a folder, or a link to nothing); it is skipped");
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace hg
