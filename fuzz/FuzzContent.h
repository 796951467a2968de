#pragma once
// What the content fuzz targets share: the shipped content, read once, and
// the services a scene's creation steps look for.
#include <memory>

#include "platform/scene/ContentLibrary.h"

namespace hg {
class Scene;
}

namespace hg::fuzz {

/// A new library holding the shipped tuning records and templates, read
/// afresh at each call so that one input cannot change what the next sees.
std::shared_ptr<ContentLibrary> ShippedContent();

/// A new library without records or templates, knowing the game's types.
std::shared_ptr<ContentLibrary> EmptyContent();

/// Gives `scene` an in-memory store, the content library and quiet stand-ins
/// for the platform services the game's components use.
void SetServices(Scene& scene, const std::shared_ptr<ContentLibrary>& lib);

}  // namespace hg::fuzz
