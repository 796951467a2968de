#pragma once
// Base of design-time tuning records: plain records with a name, loaded from
// assets/ and shared by reference (read-only unless the game says otherwise).
#include <memory>
#include <string>

#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"

namespace hg {

class TuningAsset : public Record {
 public:
  /// The record's name in content ("PlayerData", "CitizenData.Level2").
  std::string Name;
};

/// An authored reference to a tuning record of type T (by name).
template <class T>
class TuningRef final : public RefSlot {
 public:
  TuningRef() = default;
  explicit TuningRef(std::shared_ptr<T> r) : record_(std::move(r)) {}
  T* Get() const { return record_.get(); }
  T* operator->() const { return record_.get(); }
  T& operator*() const { return *record_; }
  explicit operator bool() const { return record_ != nullptr; }
  const std::shared_ptr<T>& Shared() const { return record_; }
  void Set(std::shared_ptr<T> r) { record_ = std::move(r); }
  /// The record; when none is authored a default-made one takes its place and
  /// the warning "<owner> has no <what>; <consequence>" is logged once here.
  T& OrDefault(const std::string& owner, const std::string& what,
               const std::string& consequence = "the defaults are used") {
    if (!record_) {
      Log::Warning(owner + " has no " + what + "; " + consequence);
      record_ = std::make_shared<T>();
    }
    return *record_;
  }

  RefKind Kind() const override { return RefKind::Tuning; }
  std::string TargetTypeName() const override { return TypeNameOf<T>(); }
  bool BindTuning(const std::shared_ptr<TuningAsset>& r) override {
    auto t = std::dynamic_pointer_cast<T>(r);
    record_ = t;
    return t != nullptr;
  }
  void Reset() override { record_.reset(); }

 private:
  std::shared_ptr<T> record_;
};

}  // namespace hg
