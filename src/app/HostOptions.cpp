#include "app/HostOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#ifndef HG_VERSION
#define HG_VERSION "0.0.0"
#endif
#ifndef HG_DEFAULT_ASSETS
#define HG_DEFAULT_ASSETS "assets"
#endif

namespace hg {

HostOptions ParseCommandLine(int argc, char** argv) {
  HostOptions o;
  o.assetsDir = HG_DEFAULT_ASSETS;
  CLI::App app{"Hearthguard: build a village by day, defend it by night."};
  app.set_version_flag("--version", std::string("hearthguard ") + HG_VERSION);
  bool headless = false;
  bool printSave = false;
  app.add_flag("--headless", headless, "Run without a window, as fast as the machine allows");
  app.add_flag("--print-save", printSave, "Print the stored \"PlayerData\" text exactly as stored");
  app.add_option("--frame-dt", o.frameDt, "Fixed frame time in seconds (headless; in a window, with a script)")->check(CLI::PositiveNumber);
  app.add_option("--seed", o.seed, "Random seed; the same seed gives the same run");
  app.add_option("--data-dir", o.dataDir, "Where progress is stored (default $XDG_DATA_HOME/hearthguard)");
  app.add_option("--assets", o.assetsDir, "Folder of design-time content")->check(CLI::ExistingDirectory);
  app.add_option("--scene", o.scene, "Scene file (default: the village in the assets folder)");
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of frame time")->check(CLI::NonNegativeNumber);
  app.add_option("--days", o.days, "Stop after this many dawns")->check(CLI::PositiveNumber);
  app.add_option("--script", o.script, "Script of player actions and checks")->check(CLI::ExistingFile);
  app.add_option("--state-out", o.stateOut, "Write the final state as JSON to FILE ('-' for stdout)");
  app.add_option("--set", o.overrides, "Override an authored value: NAME.FIELD=VALUE (repeatable)");
  app.add_flag("-v,--verbose", o.verbose, "Print information lines of the debug log");
  std::string size;
  bool noVsync = false;
  app.add_option("--screenshot", o.screenshot, "Window: write a PNG of the last frame to FILE when the run ends");
  app.add_option("--layout-out", o.layoutOut,
                 "Window: write where the last frame's interface and houses lie on screen, as JSON, to FILE");
  app.add_option("--size", size, "Window: size WIDTHxHEIGHT in screen coordinates (default: from the display)");
  app.add_flag("--no-vsync", noVsync, "Window: draw frames as fast as possible");
  app.add_flag("--fullscreen", o.fullscreen, "Window: start fullscreen (F11 toggles)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    o.mode = HostOptions::Mode::Exit;
    o.exitStatus = app.exit(e);
    return o;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
        h < 64 || w > 16384 || h > 16384) {
      std::cerr << "--size: expected WIDTHxHEIGHT with each between 64 and 16384, e.g. 1280x720\n";
      o.mode = HostOptions::Mode::Exit;
      o.exitStatus = 2;
      return o;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  o.vsync = !noVsync;
  if (printSave) {
    o.mode = HostOptions::Mode::PrintSave;
  } else if (headless) {
    o.mode = HostOptions::Mode::Headless;
  } else {
    o.mode = HostOptions::Mode::Window;
  }
  if (o.scene.empty()) o.scene = o.assetsDir + "/scenes/village.json";
  return o;
}

}  // namespace hg
