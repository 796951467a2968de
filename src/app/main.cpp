// hearthguard: the game's executable. It opens a window on the village, or
// with --headless plays it with a fixed frame time and prints the final state.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "app/StateDump.h"
#include "app/WindowHost.h"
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

int RunWindow(const hg::HostOptions& o, hg::GameSession& session, const hg::Script* script) {
  hg::WindowHost::Options w;
  w.window.window.width = o.windowWidth;
  w.window.window.height = o.windowHeight;
  w.window.window.vsync = o.vsync;
  w.window.window.fullscreen = o.fullscreen;
  w.window.modelsFolder = o.assetsDir + "/models";
  w.scriptFrameDt = o.frameDt;
  w.screenshot = o.screenshot;
  w.layoutOut = o.layoutOut;
  w.dataDir = o.dataDir;
  auto host = hg::WindowHost::Open(session, w);
  if (!host) {
    std::cerr << "hearthguard: " << host.Error() << "\n(use --headless to play without a display)\n";
    return 3;
  }
  int status = host.Value()->Run(script, {o.seconds, o.days});
  if (status != 0) std::cerr << "hearthguard: " << host.Value()->FailureMessage() << "\n";
  hg::Log::Info("Window: first frame after " + std::to_string(host.Value()->FirstFrameSeconds()) + " s");
  // Without a script, a window run has nothing to report unless asked.
  if (!o.stateOut.empty() || script) {
    int written = WriteState(o, session.GetScene());
    if (status == 0) status = written;
  }
  return status;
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
  if (o.mode == hg::HostOptions::Mode::Window) return RunWindow(o, *session.Value(), script ? &*script : nullptr);
  hg::HeadlessHost host(*session.Value(), o.frameDt);
  int status = host.Run(script ? &*script : nullptr, {o.seconds, o.days});
  if (status != 0) std::cerr << "hearthguard: " << host.FailureMessage() << "\n";
  int written = WriteState(o, session.Value()->GetScene());
  return status != 0 ? status : written;
}
