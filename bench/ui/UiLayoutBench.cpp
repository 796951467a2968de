// The interface's work before painting, per frame: finding the shipped
// village's labels, buttons and panels with their anchors (UiCollector)
// and laying them out (UiArranger), with the main house's upgrade panel
// open, on a phone held upright and on a wide screen, at UI scale 1 and at
// the largest one (where the HUD and the panel shrink to fit). Headless:
// text is measured by a stand-in for the font, so the figures leave out
// ImGui's measuring and all painting.
#include <benchmark/benchmark.h>

#include <string_view>

#include "StressVillage.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/render/UiArranger.h"
#include "platform/render/UiCollector.h"
#include "platform/view/ViewCamera.h"

namespace hg::bench {
namespace {

Vec2 Measure(float px, std::string_view text) { return {0.55f * px * static_cast<float>(text.size()), px}; }

void CollectAndLayOut(benchmark::State& state, Vec2 screen, float uiScale) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  auto village = StressVillage::StartShipped();
  if (!village) {
    state.SkipWithError("cannot start the village");
    return;
  }
  Scene& scene = village->GetScene();
  for (int i = 0; i < 120; ++i) village->Frame();
  if (SceneObject* panel = scene.FindByPath("MainHouse/UpgradeUI")) panel->SetActive(true);
  village->Frame();
  ViewCamera* camera = ViewCamera::Main(scene);
  if (!camera) {
    state.SkipWithError("the village has no camera");
    return;
  }
  camera->SetViewport(screen);
  const UiLayout layout(screen, uiScale);
  const std::optional<ViewProjection> view = camera->Projection();
  size_t items = 0;
  for (auto _ : state) {
    std::vector<UiItem> collected = UiCollector::Collect(scene, layout, view, camera->NearClip());
    UiArranger::Arrangement arranged = UiArranger::Arrange(collected, layout, Measure);
    items = collected.size();
    benchmark::DoNotOptimize(arranged.boxes.data());
  }
  state.counters["items"] = static_cast<double>(items);
}

void BM_UiUprightScale1(benchmark::State& state) { CollectAndLayOut(state, {720, 1280}, 1); }
void BM_UiUprightScale3(benchmark::State& state) { CollectAndLayOut(state, {720, 1280}, 3); }
void BM_UiWideScale1(benchmark::State& state) { CollectAndLayOut(state, {1280, 720}, 1); }
void BM_UiWideScale3(benchmark::State& state) { CollectAndLayOut(state, {1280, 720}, 3); }

BENCHMARK(BM_UiUprightScale1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiUprightScale3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiWideScale1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiWideScale3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hg::bench
