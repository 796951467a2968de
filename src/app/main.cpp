// hearthguard: the game's executable. It opens a window on the village, or
// with --headless plays it with a fixed frame time and prints the final state.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/BalanceRecorder.h"
#include "buildings/HouseKinds.h"
#include "app/FrameStats.h"
#include "app/BalanceReport.h"
#include "app/GameSession.h"
#include "app/GameSound.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "app/OutputCheck.h"
#include "app/SaveCommands.h"
#include "app/SoakRun.h"
#include "app/SeedBatch.h"
#include "app/StateDump.h"
#include "app/VillageBot.h"
#include "app/WindowHost.h"
#include "platform/about/LibraryVersions.h"
#include "platform/cli/QuitSignals.h"
#include "platform/scene/Log.h"
#if HG_WITH_CURL
#include "platform/net/AnalyticsUploader.h"
#endif
#include "platform/render/SdlAudioOutput.h"
#include "platform/render/UiFonts.h"
#include "platform/render/WindowLibraryVersions.h"
#include "platform/store/AssetsDir.h"
#include "platform/store/DataDir.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/PrefStore.h"
#include "platform/store/StoreOpener.h"
#include "platform/system/ThisProcess.h"

namespace {

// Set as the program is loaded, before main: what a player waits from the tap
// on the icon, less the loader's own work.
const auto kProgramStart = std::chrono::steady_clock::now();

double SecondsSinceProgramStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

// Only reads: nothing in the data folder is created, mended or merged.
int PrintSave(const hg::HostOptions& o) {
  auto dir = hg::DataDir::Locate(o.dataDir);
  if (!dir) {
    std::cerr << "hearthguard: " << dir.Error() << "\n";
    return 1;
  }
  const auto path = hg::DataDir::StorePath(dir.Value());
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    std::cerr << "hearthguard: no saved progress in " << dir.Value().string() << "\n";
    return 1;
  }
  auto store = hg::PrefStore::OpenReadOnly(path.string());
  if (!store) {
    std::cerr << "hearthguard: " << store.Error() << "\n";
    return 1;
  }
  auto text = store.Value().Read(hg::StoreOpener::kSaveKey);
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
  std::string text = hg::BuildStateDump(scene).dump(2, ' ', false, hg::JsonValue::error_handler_t::replace) + "\n";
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

/// What the balance report's page says was run.
std::string RunDescription(const hg::HostOptions& o) {
  std::string text = "bot " + (o.bot.empty() ? std::string("none") : o.bot) + ", seed " + std::to_string(o.seed);
  if (o.days) text += ", " + std::to_string(*o.days) + " days";
  for (const auto& set : o.overrides) text += ", --set " + set;
  return text;
}

int WriteReport(const hg::HostOptions& o, const hg::BalanceRecorder* recorder) {
  if (!recorder) return 0;
  if (auto w = hg::WriteRunReport(o.reportDir, recorder->Table(), RunDescription(o)); !w) {
    std::cerr << "hearthguard: " << w.Error() << "\n";
    return 1;
  }
  return 0;
}

// The run's sound; headless runs make one only to write --audio-out.
// Null with `status` set when it cannot start.
std::unique_ptr<hg::GameSound> StartSound(const hg::HostOptions& o, hg::GameSession& session, int& status) {
  status = 0;
  if (o.mode != hg::HostOptions::Mode::Window && o.audioOut.empty()) return nullptr;
  // A window opens at once and hears each sound as it is made; a file waits
  // for every sound, so it holds the same mix on every run.
  const auto making = o.mode == hg::HostOptions::Mode::Window && o.audioOut.empty()
                          ? hg::SoundDirector::Making::Background
                          : hg::SoundDirector::Making::Now;
  auto sound = hg::GameSound::Start(session, hg::GameSound::BookPath(o.assetsDir), o.audioOut, making);
  if (!sound) {
    std::cerr << "hearthguard: " << sound.Error() << "\n";
    status = 2;
    return nullptr;
  }
  return std::move(sound).Value();
}

// Ends the WAV file; a file that could not be written fails the run.
int FinishSound(hg::GameSound* sound, int status) {
  if (!sound) return status;
  if (auto r = sound->Finish(); !r) {
    std::cerr << "hearthguard: " << r.Error() << "\n";
    return status != 0 ? status : 1;
  }
  return status;
}

int RunWindow(const hg::HostOptions& o, hg::GameSession& session, const hg::Script* script, hg::GameSound* sound,
              hg::VillageBot* bot) {
  hg::WindowHost::Options w;
  w.window.window.width = o.windowWidth;
  w.window.safeArea = {o.safeArea.top, o.safeArea.right, o.safeArea.bottom, o.safeArea.left};
  w.window.window.height = o.windowHeight;
  w.window.window.vsync = o.vsync;
  std::string gl = o.gl;
  if (const char* env = std::getenv("HEARTHGUARD_GL"); gl.empty() && env && *env) {
    gl = env;
    if (!hg::GlWindow::ParseApi(gl)) hg::Log::Warning("HEARTHGUARD_GL: expected desktop or es, not \"" + gl + "\"; using desktop");
  }
  w.window.window.api = hg::GlWindow::ParseApi(gl).value_or(hg::GlWindow::Api::Desktop);
  w.window.window.fullscreen = o.fullscreen;
  if (auto quality = hg::ParseQualityLevel(o.quality)) {
    w.window.quality = *quality;
    w.qualityFromCommandLine = true;
  }
  // A script's screenshots must not depend on how busy the machine is.
  w.window.renderScale = o.renderScale ? *o.renderScale : (script || bot ? 1.f : 0.f);
  w.window.modelsFolder = o.assetsDir + "/models";
  w.window.window.iconPath = o.assetsDir + "/icon.png";
  // The font that ships with the content first (a phone has no system fonts
  // to share), else the system's copy.
  if (const std::string shipped = o.assetsDir + "/fonts/DejaVuSans-Bold.ttf"; std::filesystem::exists(shipped)) {
    w.window.fontPath = shipped;
  }
  w.scriptFrameDt = o.frameDt;
  w.screenshot = o.screenshot;
  w.layoutOut = o.layoutOut;
  w.dataDir = o.dataDir;
  // The file is made before the window opens, so a bad path costs no run.
  std::unique_ptr<hg::FrameStats> frameStats;
  if (!o.frameStats.empty()) {
    auto stats = hg::FrameStats::Open(o.frameStats);
    if (!stats) {
      std::cerr << "hearthguard: " << stats.Error() << "\n";
      return 1;
    }
    frameStats = std::move(stats).Value();
  }
  const double beforeWindow = SecondsSinceProgramStart();
  // The faces are rasterised for the characters of the texts in use too.
  hg::UiFonts::AddCharacters(session.Texts().TextsInUse());
  auto host = hg::WindowHost::Open(session, w);
  if (!host) {
    std::cerr << "hearthguard: " << host.Error() << "\n(use --headless to play without a display)\n";
    return 3;
  }
  hg::QuitSignals::Install();  // again: the window library put its own in place
  // No device (or one that fails) leaves the game silent, never stopped.
  std::unique_ptr<hg::SdlAudioOutput> device;
  if (sound) {
    auto opened = hg::SdlAudioOutput::Open(sound->Mixer().SampleRate());
    if (opened) {
      device = std::move(opened).Value();
      sound->SetSink(device.get());
    } else {
      hg::Log::Info("Sound: " + opened.Error() + "; playing silent");
    }
  }
  host.Value()->SetSound(sound);
  host.Value()->SetFrameStats(std::move(frameStats));
  int status = host.Value()->Run(script, {o.seconds, o.days}, bot);
  if (sound) sound->SetSink(nullptr);
  if (status != 0) std::cerr << "hearthguard: " << host.Value()->FailureMessage() << "\n";
  hg::Log::Info("Window: first frame after " + std::to_string(host.Value()->FirstFrameSeconds()) + " s, " +
                std::to_string(beforeWindow + host.Value()->FirstFrameSeconds()) + " s after the program started");
  // Without a script, a window run has nothing to report unless asked.
  if (!o.stateOut.empty() || script || bot) {
    int written = WriteState(o, session.GetScene());
    if (status == 0) status = written;
  }
  return status;
}

// Every kind --bot-skip and --bot-first name must be a house of the scene;
// false (with the message printed) when one is not.
bool CheckBotSkip(const hg::HostOptions& o, const hg::Scene& scene) {
  for (auto [flag, names] : {std::pair{"--bot-skip", &o.botSkip}, std::pair{"--bot-first", &o.botFirst}}) {
    for (const auto& name : *names) {
      if (hg::HouseKinds::Find(scene, name)) continue;
      std::string kinds;
      for (const auto& kind : hg::HouseKinds::Of(scene)) kinds += (kinds.empty() ? "" : ", ") + kind.id;
      std::cerr << "hearthguard: " << flag << ": the village has no house kind \"" << name << "\"; it has " << kinds
                << "\nTry 'hearthguard --help' for the options.\n";
      return false;
    }
  }
  return true;
}

// Where the content is; false (with the message printed) when it cannot be found.
bool FindContent(hg::HostOptions& o) {
  auto assets = hg::AssetsDir::Find(o.assetsDir);
  if (!assets) {
    std::cerr << "hearthguard: " << assets.Error() << "\n";
    return false;
  }
  o.assetsDir = assets.Value().string();
  if (o.scene.empty()) o.scene = (assets.Value() / "scenes" / "village.json").string();
  return true;
}

// Every output asked for can be written, before a run that may take hours.
hg::Result<void> CheckOutputs(const hg::HostOptions& o) {
  using Kind = hg::OutputCheck::Kind;
  return hg::OutputCheck::All({{"--state-out", o.stateOut, Kind::File},
                               {"--report", o.reportDir, Kind::Folder},
                               {"--events-out", o.eventsOut, Kind::File},
                               {"--audio-out", o.audioOut, Kind::File},
                               {"--layout-out", o.layoutOut, Kind::File},
                               {"--frame-stats", o.frameStats, Kind::File},
                               {"--screenshot", o.screenshot, Kind::FileMakesFolder}});
}

// The log file a player can send with a bug report: information lines from a
// window (or with --verbose), warnings only from a headless run, which may
// play thousands of days.
void OpenLogFile(const hg::HostOptions& o) {
  auto dir = hg::DataDir::Resolve(o.dataDir);
  if (!dir) return;  // the session reports the data directory itself
  const bool detailed = o.verbose || o.mode == hg::HostOptions::Mode::Window;
  if (auto r = hg::Log::OpenFile(dir.Value() / "hearthguard.log", detailed ? hg::LogLevel::Info : hg::LogLevel::Warning); !r) {
    hg::Log::Warning(r.Error());
  }
}

// Takes the data folder for this process; 2 (with the message printed)
// when another game holds it and --wait was not given. A folder that cannot
// be made is left for the session to report.
int LockDataDir(const hg::HostOptions& o, std::optional<hg::DataDirLock>& lock) {
  auto dir = hg::DataDir::Resolve(o.dataDir);
  if (!dir) return 0;
  auto taken = hg::DataDirLock::Take(dir.Value(), hg::DataDirLock::Wait::No);
  if (!taken && o.waitForDataDir) {
    const long holder = hg::DataDirLock::HolderOf(dir.Value());
    std::cerr << "hearthguard: waiting for the game using " << dir.Value().string()
              << (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) << " to end\n";
    taken = hg::DataDirLock::Take(dir.Value(), hg::DataDirLock::Wait::UntilFree);
  }
  if (!taken) {
    std::cerr << "hearthguard: " << taken.Error() << "\n";
    return 2;
  }
  lock = std::move(taken).Value();
  return 0;
}

#if HG_WITH_CURL
// Analytics leave the machine only when an address is configured.
std::shared_ptr<hg::AnalyticsUploader> StartUploader(hg::GameSession& session) {
  const char* url = std::getenv("HEARTHGUARD_ANALYTICS_URL");
  if (!url || !*url || session.OutboxPath().empty()) return nullptr;
  hg::AnalyticsUploader::Options options;
  options.url = url;
  options.outboxPath = session.OutboxPath();
  // Nothing is sent unless the player agreed; the switch in Settings follows.
  options.enabled = session.Settings().Current().ShareStatistics;
  auto uploader = hg::AnalyticsUploader::Start(options);
  if (!uploader) {
    hg::Log::Warning(uploader.Error() + "; analytics stay in the outbox");
    return nullptr;
  }
  std::shared_ptr<hg::AnalyticsUploader> shared = std::move(uploader).Value();
  session.OnOutboxAppend([weak = std::weak_ptr(shared)] {
    if (auto u = weak.lock()) u->Poke();
  });
  session.Settings().Subscribe([weak = std::weak_ptr(shared)](const hg::GameSettings& settings) {
    if (auto u = weak.lock()) u->SetEnabled(settings.ShareStatistics);
  });
  return shared;
}

// At quit the calls of the run's last moments leave too, within a second:
// a game that is closing must not hang on the network.
struct UploaderAtQuit {
  hg::GameSession& session;
  std::shared_ptr<hg::AnalyticsUploader> uploader;
  ~UploaderAtQuit() {
    if (!uploader) return;
    if (session.Outbox()) session.Outbox()->Flush();
    uploader->FlushAndStop(1.0);
  }
};
#else
// A build without libcurl sends nothing: the calls stay in the outbox for a
// build that can send them.
std::nullptr_t StartUploader(hg::GameSession&) {
  const char* url = std::getenv("HEARTHGUARD_ANALYTICS_URL");
  if (url && *url) hg::Log::Warning("Analytics: this build has no libcurl; analytics stay in the outbox");
  return nullptr;
}

struct UploaderAtQuit {
  hg::GameSession& session;
  std::nullptr_t uploader;
  ~UploaderAtQuit() {
    if (session.Outbox()) session.Outbox()->Flush();
  }
};
#endif

}  // namespace

namespace {
int Main(int argc, char** argv);
}

// Output that never reached its reader (a full disk, a closed pipe, /dev/full)
// is a failed run, whatever the run itself said.
// Called by SDL's entry point (platform/render/entry/SdlMain.cpp).
int HearthguardMain(int argc, char** argv) {
  const int status = Main(argc, argv);
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "hearthguard: cannot write to the standard output\n";
    return status != 0 ? status : 1;
  }
  return status;
}

namespace {
int Main(int argc, char** argv) {
  std::string libraries =
      hg::DescribeLibraries(hg::EngineLibraryVersions()) + hg::DescribeLibraries(hg::WindowLibraryVersions());
  if (!libraries.empty()) libraries.pop_back();  // the version flag adds its own line end
  hg::HostOptions o = hg::ParseCommandLine(argc, argv, libraries);
  if (o.mode == hg::HostOptions::Mode::Exit) return o.exitStatus;
  if (o.mode == hg::HostOptions::Mode::PrintSave) return PrintSave(o);
  if (o.mode == hg::HostOptions::Mode::ListSaves) return hg::ListSaves(o.dataDir, std::cout, std::cerr);
  if (o.mode == hg::HostOptions::Mode::RestoreSave) {
    std::optional<hg::DataDirLock> lock;
    if (int locked = LockDataDir(o, lock); locked != 0) return locked;
    return hg::RestoreSave(o.dataDir, o.restoreSave, std::cout, std::cerr);
  }
  hg::Log::SetConsoleLevel(o.verbose ? hg::LogLevel::Info : hg::LogLevel::Warning);
  if (!FindContent(o)) return 2;
  if (auto writable = CheckOutputs(o); !writable) {
    std::cerr << "hearthguard: cannot write " << writable.Error() << "\n";
    return 2;
  }
  if (o.seeds) {
    return hg::RunSeedBatch(o, hg::ThisProcess::ProgramPath(argv[0]));
  }
  // One game per data folder, from before its log is opened: a second one
  // would write over the first's saves and log.
  std::optional<hg::DataDirLock> lock;
  if (int locked = LockDataDir(o, lock); locked != 0) return locked;
  hg::QuitSignals::Install();
  OpenLogFile(o);

  std::optional<hg::Script> script;
  if (!o.script.empty()) {
    auto s = hg::Script::Load(o.script);
    if (!s) {
      std::cerr << "hearthguard: " << s.Error() << "\n";
      return 2;
    }
    script = std::move(s).Value();
  }
  hg::SessionConfig config{o.assetsDir, o.scene, o.dataDir, false, nullptr, o.overrides, o.seed, o.eventsOut, o.language, true};
  // A player's window speaks the system's language; headless runs stay in English, the same on every machine.
  if (config.language.empty() && o.mode == hg::HostOptions::Mode::Window) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      if (const char* value = std::getenv(name); value && *value) {
        config.language = value;
        break;
      }
    }
  }
  auto session = hg::GameSession::Start(config);
  if (!session) {
    std::cerr << "hearthguard: cannot start the game:\n" << session.Error() << "\n";
    return 2;
  }
  // Stops before the session it listens to ends.
  // Only a player at a window is asked whether statistics may be shared.
  if (o.mode == hg::HostOptions::Mode::Window && o.script.empty() && o.bot.empty()) {
    session.Value()->Settings().SetAsksForConsent(true);
  }
  UploaderAtQuit uploader{*session.Value(), StartUploader(*session.Value())};
  std::unique_ptr<hg::VillageBot> bot = o.bot.empty() ? nullptr : hg::VillageBot::Create(o.bot, {o.botSkip, o.botFirst});
  if (!CheckBotSkip(o, session.Value()->GetScene())) return 2;
  std::unique_ptr<hg::BalanceRecorder> recorder;
  if (!o.reportDir.empty()) {
    recorder = std::make_unique<hg::BalanceRecorder>(session.Value()->GetScene(), session.Value()->Events());
    if (bot) recorder->CountTaps([b = bot.get()] { return b->Taps(); });
  }
  int soundStatus = 0;
  auto sound = StartSound(o, *session.Value(), soundStatus);
  if (soundStatus != 0) return soundStatus;
  if (o.mode == hg::HostOptions::Mode::Window) {
    int status = RunWindow(o, *session.Value(), script ? &*script : nullptr, sound.get(), bot.get());
    int reported = WriteReport(o, recorder.get());
    return FinishSound(sound.get(), status != 0 ? status : reported);
  }
  if (o.soakDays) return FinishSound(sound.get(), hg::RunSoak(*session.Value(), {*o.soakDays, o.frameDt}, std::cout, bot.get()));
  hg::HeadlessHost host(*session.Value(), o.frameDt);
  host.SetSound(sound.get());
  int status = host.Run(script ? &*script : nullptr, {o.seconds, o.days}, bot.get());
  if (status != 0) std::cerr << "hearthguard: " << host.FailureMessage() << "\n";
  int written = WriteState(o, session.Value()->GetScene());
  int reported = WriteReport(o, recorder.get());
  return FinishSound(sound.get(), status != 0 ? status : written != 0 ? written : reported);
}
}  // namespace
