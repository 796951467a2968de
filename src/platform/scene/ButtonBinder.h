#pragma once
// Wires an authored button's click (target object, component type, action
// name) to that component's registered action once the scene tree exists.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hg {

class ComponentRegistry;
class SceneObject;
class UiButton;

class ButtonBinder {
 public:
  /// Finds an authored object path; null when there is none.
  using Lookup = std::function<SceneObject*(std::string_view path)>;

  /// Problems go to `errors` as "<file>: <path>/<field>: <problem>".
  ButtonBinder(const ComponentRegistry& registry, std::string file, std::vector<std::string>& errors)
      : registry_(registry), file_(std::move(file)), errors_(errors) {}

  /// Binds `button` (authored at `path`) when it names an action: its target
  /// (the button's own object when none is named) is looked up with `find`.
  /// The click does nothing once the component is gone.
  void Bind(UiButton& button, const std::string& path, const Lookup& find) const;

 private:
  void Error(const std::string& path, const std::string& problem) const;

  const ComponentRegistry& registry_;
  std::string file_;
  std::vector<std::string>& errors_;
};

}  // namespace hg
