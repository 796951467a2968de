#pragma once
// An authored object tree that is copied into the scene at a position and
// rotation; the copy's components run their creation steps during the copy.
#include <memory>
#include <string>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace hg {

class ContentLibrary;
class Scene;
class SceneObject;
struct TemplateTree;

class ObjectTemplate {
 public:
  /// Template `name` read from `file`; copies of `tree` (never null) name
  /// the records and templates of `library`, which must outlive every copy.
  ObjectTemplate(std::string name, std::string file, std::shared_ptr<const TemplateTree> tree,
                 std::weak_ptr<const ContentLibrary> library);

  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }

  /// Copies the template into `scene` at world `position` and `rotation`
  /// (under `parent` when given) and runs the copy's creation steps.
  /// Templates are checked when content loads, so a copy cannot fail.
  SceneObject& Instantiate(Scene& scene, Vec3 position, Quat rotation, SceneObject* parent = nullptr) const;

 private:
  std::string name_;
  std::string file_;
  std::shared_ptr<const TemplateTree> tree_;
  std::weak_ptr<const ContentLibrary> library_;
};

/// An authored reference to a template (by name).
class TemplateRef final : public RefSlot {
 public:
  const ObjectTemplate* Get() const { return tmpl_.get(); }
  const ObjectTemplate* operator->() const { return tmpl_.get(); }
  explicit operator bool() const { return tmpl_ != nullptr; }
  void Set(std::shared_ptr<ObjectTemplate> t) { tmpl_ = std::move(t); }

  RefKind Kind() const override { return RefKind::Template; }
  std::string TargetTypeName() const override { return "ObjectTemplate"; }
  bool BindTemplate(const std::shared_ptr<ObjectTemplate>& t) override {
    tmpl_ = t;
    return t != nullptr;
  }
  void Reset() override { tmpl_.reset(); }

 private:
  std::shared_ptr<ObjectTemplate> tmpl_;
};

}  // namespace hg
