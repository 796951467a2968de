#pragma once
// The JSON value type used inside the platform layer (content and save
// loading). The game itself only sees text and records (JsonFields.h).
#include <nlohmann/json.hpp>

namespace hg {

/// A parsed JSON document, as read.
using JsonValue = nlohmann::json;
/// A JSON document that keeps members in insertion order, as written.
using OrderedJsonValue = nlohmann::ordered_json;

}  // namespace hg
