// hearthguard: the game's executable. For now every run is headless: it
// plays the village with a fixed frame time and prints the final state.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "app/StateDump.h"
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/PrefStore.h"

namespace {

int PrintSave(const hg::HostOptions& o) {
  auto dir = hg::DataDir::Resolve(o.dataDir);
  if (!dir) {
    std::cerr << "hearthguard: " << dir.Error() << "\n";
    return 1;
  }
  auto store = hg::PrefStore::Open(hg::DataDir::StorePath(dir.Value()).string());
  if (!store) {
    std::cerr << "hearthguard: " << store.Error() << "\n";
    return 1;
  }
  auto text = store.Value().Read("PlayerData");
  if (!text) {
    std::cerr << "hearthguard: " << text.Error() << "\n";
    return 1;
  }
  if (!text.Value()) {
    std::cerr << "hearthguard: no saved progress in " << dir.Value().string() << "\n";
    return 1;
  }
  std::cout << *text.Value() << "\n";
  return 0;
}

int WriteState(const hg::HostOptions& o, hg::Scene& scene) {
  std::string text = hg::BuildStateDump(scene).dump(2) + "\n";
  if (o.stateOut.empty() || o.stateOut == "-") {
    std::cout << text;
    return 0;
  }
  std::ofstream out(o.stateOut, std::ios::binary);
  out << text;
  if (!out) {
    std::cerr << "hearthguard: cannot write " << o.stateOut << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  hg::HostOptions o = hg::ParseCommandLine(argc, argv);
  if (o.mode == hg::HostOptions::Mode::Exit) return o.exitStatus;
  if (o.mode == hg::HostOptions::Mode::PrintSave) return PrintSave(o);
  hg::Log::SetConsoleLevel(o.verbose ? hg::LogLevel::Info : hg::LogLevel::Warning);

  std::optional<hg::Script> script;
  if (!o.script.empty()) {
    auto s = hg::Script::Load(o.script);
    if (!s) {
      std::cerr << "hearthguard: " << s.Error() << "\n";
      return 2;
    }
    script = std::move(s).Value();
  }
  hg::SessionConfig config{o.assetsDir, o.scene, o.dataDir, false, nullptr, o.overrides, o.seed};
  auto session = hg::GameSession::Start(config);
  if (!session) {
    std::cerr << "hearthguard: cannot start the game:\n" << session.Error() << "\n";
    return 2;
  }
  hg::HeadlessHost host(*session.Value(), o.frameDt);
  int status = host.Run(script ? &*script : nullptr, {o.seconds, o.days});
  if (status != 0) std::cerr << "hearthguard: " << host.FailureMessage() << "\n";
  int written = WriteState(o, session.Value()->GetScene());
  return status != 0 ? status : written;
}
