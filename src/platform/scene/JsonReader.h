#pragma once
// Applies a parsed JSON object onto a record's fields. Used for saved
// progress (lenient) and for authored content (strict). The rules are those
// of ReadJson in JsonFields.h.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Result.h"

namespace hg {

class JsonReader : public FieldVisitor {
 public:
  /// Reads from `root`, which must outlive the reader. With `strict`, members
  /// that name no field are errors instead of being skipped.
  JsonReader(const JsonValue& root, bool strict);

  /// Applies the root object onto `into`. Fails with every problem found,
  /// each as "<JSON path>: <problem>", joined by "; ". Fields with a problem
  /// keep their values; the others are still read.
  Result<void> Read(Record& into);

  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Quat& value) override;
  void Nested(std::string_view name, Record& value) override;
  void List(std::string_view name, ListAccess& list) override;
  /// A present member is an error: saved records carry no references.
  /// Loaders of content that does override this.
  void Reference(std::string_view name, RefSlot& slot) override;
  void Require(std::string_view name, bool ok, std::string_view problem) override;
  using FieldVisitor::Field;

 protected:
  /// The value for field `name` at the current place (a list entry when one is
  /// being visited), or null when the member is absent; `path` receives its
  /// JSON path. Call it once per visited field.
  const JsonValue* Member(std::string_view name, std::string& path);
  /// Records a problem with the value at `path`.
  void AddError(const std::string& path, std::string_view problem);

 private:
  struct Frame {
    const JsonValue* object;
    std::string path;
    std::vector<std::string> visited;
  };
  void ReadObject(const JsonValue& object, std::string path, Record& into);
  // Reads exactly `n` numbers into `out`; false (with an error) otherwise.
  bool ReadFloats(const JsonValue& j, const std::string& path, size_t n, float* out);

  const JsonValue& root_;
  bool strict_;
  Frame* top_ = nullptr;
  const JsonValue* element_ = nullptr;
  std::string elementPath_;
  std::vector<std::string> errors_;
};

}  // namespace hg
