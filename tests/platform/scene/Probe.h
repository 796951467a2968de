#pragma once
// Test components for the engine runtime: a Probe writes every host step it
// receives to a shared journal ("label.Step") and can run a hook in any step.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"
#include "platform/scene/UiButton.h"
#include "support/SceneFixture.h"

namespace hg::test {

/// Every step the probes saw, in order, as "label.Step".
std::vector<std::string>& Journal();

class Probe;
/// Runs in every step of every probe (after the step is journaled); empty by default.
std::function<void(Probe&, std::string_view step)>& ProbeHook();

struct ProbeData : TuningAsset {
  float Speed = 1;
  int Count = 0;
  void VisitFields(FieldVisitor& v) override {
    v.Field("Speed", Speed);
    v.Field("Count", Count);
  }
};

class Probe : public Component {
 public:
  Probe() = default;
  explicit Probe(std::string l) : label(std::move(l)) {}

  void VisitFields(FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("value", value);
    v.Field("speed", speed);
    v.Field("flag", flag);
    v.Field("target", target);
    v.Field("text", text);
    v.Field("data", data);
    v.Field("spawn", spawn);
  }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override {
    ++fixedUpdates;
    if (ProbeHook()) ProbeHook()(*this, "FixedUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  /// A bindable action (buttons).
  void Poke() { Note("Poke"); }

  std::string label;
  int value = 0;
  float speed = 0;
  bool flag = false;
  Ref<SceneObject> target;
  Ref<TextLabel> text;
  TuningRef<ProbeData> data;
  TemplateRef spawn;
  int fixedUpdates = 0;  // counted, not journaled: there are many
  int valueSeenInAwake = -1;

 private:
  void Note(std::string_view step) {
    if (step == "Awake") valueSeenInAwake = value;
    Journal().push_back(label + "." + std::string(step));
    if (ProbeHook()) ProbeHook()(*this, step);
  }
};

/// The same probe registered under a name that differs from its class name.
class RenamedProbe : public Probe {};

/// Counts the scene system steps.
class CountingSystem : public SceneSystem {
 public:
  void FixedStep(Scene&, float) override { ++fixedSteps; }
  void FrameStep(Scene&, float) override {
    ++frameSteps;
    Journal().push_back("system.FrameStep");
  }
  int fixedSteps = 0;
  int frameSteps = 0;
};

/// Probe, RenamedProbe ("Renamed"), TextLabel and UiButton, and the ProbeData record.
const ComponentRegistry& ProbeRegistry();

/// A scene fixture whose journal and hook start empty.
class ProbeFixture : public SceneFixture {
 protected:
  ProbeFixture() {
    Journal().clear();
    ProbeHook() = nullptr;
  }
  ~ProbeFixture() override {
    // The scene's teardown still journals; nothing may hook into it.
    ProbeHook() = nullptr;
  }
  /// Takes the journal so far and empties it.
  std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }
};

}  // namespace hg::test
