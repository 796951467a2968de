#pragma once
// Writes a record's fields into a JSON object, in the order the record lists
// them. The text format is described in JsonFields.h.
#include <string_view>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/JsonValue.h"

namespace hg {

class JsonWriter final : public FieldVisitor {
 public:
  /// `record` as a JSON object, members in field order. The record is only read.
  static OrderedJsonValue ToJson(Record& record);

  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, std::string& value) override;
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Quat& value) override;
  void Nested(std::string_view name, Record& value) override;
  void List(std::string_view name, ListAccess& list) override;
  /// References are not written: they name scene content, not progress.
  void Reference(std::string_view name, RefSlot& slot) override;
  using FieldVisitor::Field;

 private:
  explicit JsonWriter(OrderedJsonValue& target) : target_(&target) {}
  // Adds a member to the current object, or the next entry of the current list.
  void Put(std::string_view name, OrderedJsonValue value);

  OrderedJsonValue* target_;
};

}  // namespace hg
