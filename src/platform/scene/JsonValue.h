#pragma once
// The JSON value type used inside the platform layer (content and save
// loading). The game itself only sees text and records (JsonFields.h).
#include <nlohmann/json.hpp>

#include "platform/scene/JsonValueFwd.h"
