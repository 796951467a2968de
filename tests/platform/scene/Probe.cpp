/*
 * Holds what the probe tests share: one journal and one hook, returned by reference so that
 * callers can change them, and a constant component registry built on the first call and reused
 * afterwards.
 */
#include "Probe.h"

namespace hg::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

std::function<void(Probe&, std::string_view)>& ProbeHook() {
  static std::function<void(Probe&, std::string_view)> hook;
  return hook;
}

const ComponentRegistry& ProbeRegistry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    r.Add<Probe>("Probe").Action("Poke", &Probe::Poke);
    r.Add<RenamedProbe>("Renamed");
    r.Add<TextLabel>("TextLabel");
    r.Add<UiButton>("UiButton");
    r.AddTuning<ProbeData>("ProbeData");
    return r;
  }();
  return registry;
}

}  // namespace hg::test
