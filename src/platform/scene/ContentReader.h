#pragma once
// Reads authored fields strictly; reference fields are not bound at once but
// noted, to be resolved once everything they may name exists.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/JsonReader.h"

namespace hg {

class RefSlot;

class ContentReader final : public JsonReader {
 public:
  /// A reference field read but not yet bound: the name it holds and its
  /// JSON path.
  struct PendingRef {
    RefSlot* slot;
    std::string target;
    std::string path;
  };

  /// Reads from `root` (which must outlive the reader), appending the
  /// references it meets to `refs`.
  ContentReader(const JsonValue& root, std::vector<PendingRef>& refs) : JsonReader(root, true), refs_(refs) {}
  void Reference(std::string_view name, RefSlot& slot) override;

  /// Adds each problem of a reader's message ("<path>: <problem>" joined by
  /// "; ") to `errors` as its own "<file>: <at><path>: <problem>" line.
  static void AddErrors(std::vector<std::string>& errors, const std::string& file, const std::string& at,
                        const std::string& message);
  /// A copy of object `j` without the members `names` (those the loader
  /// itself reads, such as "type").
  static JsonValue WithoutMembers(const JsonValue& j, std::initializer_list<const char*> names);

 private:
  std::vector<PendingRef>& refs_;
};

}  // namespace hg
