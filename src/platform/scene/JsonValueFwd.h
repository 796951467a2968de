#pragma once
// The names of the JSON value types without the parser behind them: for
// headers that only pass documents by reference. Code that reads or builds
// a document includes JsonValue.h.
#include <nlohmann/json_fwd.hpp>

namespace hg {

/// A parsed JSON document, as read.
using JsonValue = nlohmann::json;
/// A JSON document that keeps members in insertion order, as written.
using OrderedJsonValue = nlohmann::ordered_json;

}  // namespace hg
