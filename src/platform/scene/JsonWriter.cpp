/*
 * Turns a record into ordered JSON by having the record visit its own fields. Each value written
 * goes through Put, which adds to whatever target_ points at: the root, or the local object or
 * array that Nested and List swap in while visiting. A child is therefore complete before its
 * parent receives it.
 */
#include "platform/scene/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace hg {
namespace {

// JSON numbers are doubles here; widening a float directly would print
// 0.1f as 0.10000000149011612. Going through the float's shortest decimal
// form gives the double that prints as that form and reads back exactly.
OrderedJsonValue FloatNumber(float f) {
  // JSON has no NaN or infinity, so these become null.
  if (!std::isfinite(f)) return nullptr;
  if (f == 0) f = 0;  // no "-0.0" from rotations and sums that cancel
  char buf[32];
  // A float's shortest form fits well inside 32 characters, so only the end pointer is needed.
  auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

}  // namespace

OrderedJsonValue JsonWriter::ToJson(Record& record) {
  OrderedJsonValue root = OrderedJsonValue::object();
  JsonWriter writer(root);
  record.VisitFields(writer);
  return root;
}

void JsonWriter::Put(std::string_view name, OrderedJsonValue value) {
  // Array entries have no names, so the name is dropped and visiting order becomes list order. In
  // an object, a repeated name overwrites the earlier value.
  if (target_->is_array()) {
    target_->push_back(std::move(value));
  } else {
    (*target_)[std::string(name)] = std::move(value);
  }
}

void JsonWriter::Field(std::string_view name, int& value) { Put(name, value); }
void JsonWriter::Field(std::string_view name, float& value) { Put(name, FloatNumber(value)); }
void JsonWriter::Field(std::string_view name, bool& value) { Put(name, value); }
void JsonWriter::Field(std::string_view name, std::string& value) { Put(name, value); }

void JsonWriter::Field(std::string_view name, Vec2& value) {
  Put(name, OrderedJsonValue::array({FloatNumber(value.x), FloatNumber(value.y)}));
}

void JsonWriter::Field(std::string_view name, Vec3& value) {
  Put(name, OrderedJsonValue::array({FloatNumber(value.x), FloatNumber(value.y), FloatNumber(value.z)}));
}

void JsonWriter::Field(std::string_view name, Quat& value) {
  // Stored as three angles in degrees, the form Quat::Euler takes.
  Vec3 e = value.EulerAngles();
  Put(name, OrderedJsonValue::array({FloatNumber(e.x), FloatNumber(e.y), FloatNumber(e.z)}));
}

void JsonWriter::Nested(std::string_view name, Record& value) {
  OrderedJsonValue object = OrderedJsonValue::object();
  OrderedJsonValue* outer = std::exchange(target_, &object);
  value.VisitFields(*this);
  // Restore the parent before Put, or the object would be added to itself.
  target_ = outer;
  Put(name, std::move(object));
}

void JsonWriter::List(std::string_view name, ListAccess& list) {
  OrderedJsonValue array = OrderedJsonValue::array();
  OrderedJsonValue* outer = std::exchange(target_, &array);
  for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
  target_ = outer;
  Put(name, std::move(array));
}

// Inside a list this adds no entry either, so the array can be shorter than the list.
void JsonWriter::Reference(std::string_view, RefSlot&) {}

}  // namespace hg
