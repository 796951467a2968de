#pragma once
// Declaring a class's authored or saved fields once. A class lists its fields
// in VisitFields(); loaders, savers and overrides walk that list by name.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace hg {

class FieldVisitor;
class RefSlot;

/// A plain record whose fields can be visited (save records, tuning records).
class Record {
 public:
  virtual ~Record() = default;
  /// Lists every field, in declaration order, with `v.Field(name, member)`.
  virtual void VisitFields(FieldVisitor& v) = 0;
};

/// Type-erased access to a list field, so visitors can size and walk it.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual size_t Size() const = 0;
  /// Replaces the contents with `n` freshly constructed elements.
  virtual void Reset(size_t n) = 0;
  /// Visits element `i` as a field with an empty name.
  virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(std::string_view name, int& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, Vec2& value) = 0;
  virtual void Field(std::string_view name, Vec3& value) = 0;
  /// A rotation; authored as Euler angles in degrees [x, y, z].
  virtual void Field(std::string_view name, Quat& value) = 0;
  /// A nested record stored inline.
  virtual void Nested(std::string_view name, Record& value) = 0;
  virtual void List(std::string_view name, ListAccess& list) = 0;
  /// A reference to a scene object, component, template or tuning record.
  virtual void Reference(std::string_view name, RefSlot& slot) = 0;
  /// A condition on the field `name` just visited: readers of authored
  /// content report `problem` at the field's path when `ok` is false, so the
  /// content is refused; other visitors ignore it.
  virtual void Require(std::string_view name, bool ok, std::string_view problem) {
    (void)name, (void)ok, (void)problem;
  }

  template <class R>
    requires std::derived_from<R, Record>
  void Field(std::string_view name, R& value) { Nested(name, value); }

  template <class R>
    requires std::derived_from<R, Record>
  void Field(std::string_view name, std::shared_ptr<R>& value) {
    if (!value) value = std::make_shared<R>();
    Nested(name, *value);
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& list);

  template <class S>
    requires std::derived_from<S, RefSlot>
  void Field(std::string_view name, S& slot) { Reference(name, slot); }
};

template <class T>
class VectorAccess final : public ListAccess {
 public:
  explicit VectorAccess(std::vector<T>& v) : v_(v) {}
  size_t Size() const override { return v_.size(); }
  void Reset(size_t n) override { v_.clear(); v_.resize(n); }
  void VisitElement(size_t i, FieldVisitor& v) override { v.Field("", v_[i]); }

 private:
  std::vector<T>& v_;
};

template <class T>
void FieldVisitor::Field(std::string_view name, std::vector<T>& list) {
  VectorAccess<T> access(list);
  List(name, access);
}

}  // namespace hg
