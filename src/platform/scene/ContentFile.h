#pragma once
// Reading content files: whole files, JSON with the content depth limit, and
// the messages every content loader gives ("<file>: <JSON path>: <problem>").
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/JsonValueFwd.h"
#include "platform/scene/Result.h"

namespace hg {

/// Reads a whole file; fails with a message naming it.
Result<std::string> ReadTextFile(const std::string& path);
/// Parses JSON text; fails with the file name and the parser's position.
Result<JsonValue> ParseJsonFile(const std::string& path);
/// Parses the text of content file `file` as ParseJsonFile does: never throws
/// or recurses; fails with the file, the JSON path (when there is one) and
/// the problem (not JSON, a number out of range, nesting too deep).
Result<JsonValue> ParseContentJson(std::string_view text, const std::string& file);
/// Fails when `doc` (parsed elsewhere, named `file`) nests deeper than a
/// content file may: "<file>: <path>: <problem>".
Result<void> CheckContentDepth(const JsonValue& doc, const std::string& file);
/// Every line of `errors` joined by newlines; success when there are none.
Result<void> JoinContentErrors(const std::vector<std::string>& errors);
/// The paths of the .json files directly in `dir`, sorted; none when it is
/// not a folder.
std::vector<std::string> JsonFilesIn(const std::string& dir);

}  // namespace hg
