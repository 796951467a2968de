#pragma once
// The authored object tree of a template, as read. Only the content loader
// looks inside; the rest of the game holds templates without seeing JSON.
#include "platform/scene/JsonValue.h"

namespace hg {

struct TemplateTree {
  JsonValue root;  // the template's "root" object
};

}  // namespace hg
