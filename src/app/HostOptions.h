#pragma once
// What the command line asks the host to do.
#include <optional>
#include <string>
#include <vector>

namespace hg {

struct HostOptions {
  enum class Mode { Window, Headless, PrintSave, ListSaves, RestoreSave, Exit };
  Mode mode = Mode::Window;
  /// Exit status when mode is Exit (--help, --version, a bad option).
  int exitStatus = 0;
  float frameDt = 1.f / 60.f;
  unsigned long long seed = 1;
  std::string dataDir;
  std::string assetsDir;
  std::string scene;
  std::optional<double> seconds;
  /// The longest --seconds accepted (about 31 years of frame time).
  static constexpr long long kMaxRunSeconds = 1'000'000'000;
  std::optional<int> days;
  std::string script;
  std::string stateOut;
  std::vector<std::string> overrides;
  /// The run's journal of analytics, haptics and village events, JSON lines (empty: none).
  std::string eventsOut;
  bool verbose = false;
  /// Wait for another game using the same data folder to end instead of exiting.
  bool waitForDataDir = false;
  /// A bot that plays the game ("greedy", "casual", "idle"; empty: none).
  std::string bot;
  /// House kinds the bot leaves alone (--bot-skip KIND,...).
  std::vector<std::string> botSkip;
  /// House kinds the bot upgrades before the others (--bot-first KIND,...).
  std::vector<std::string> botFirst;
  /// Folder for the balance report (empty: none).
  std::string reportDir;
  /// --seeds A-B: one headless run per seed, first and last (none: not a batch).
  std::optional<std::pair<unsigned long long, unsigned long long>> seeds;
  /// Kept save to restore (Mode::RestoreSave).
  int restoreSave = 0;
  /// Headless: play this many days watching for leaks and stuck units.
  std::optional<int> soakDays;
  /// WAV file the mix is written to, window or headless (empty: none).
  std::string audioOut;
  // Window mode only.
  /// PNG written when the run ends (empty: none).
  std::string screenshot;
  /// JSON of the last frame's interface layout, written when the run ends (empty: none).
  std::string layoutOut;
  /// CSV of every frame's time and its parts, written from the window (empty: none).
  std::string frameStats;
  /// Window size in screen coordinates; 0 picks one from the display.
  int windowWidth = 0, windowHeight = 0;
  /// Drawable pixels kept clear along the top, right, bottom and left edges.
  struct Insets {
    float top = 0, right = 0, bottom = 0, left = 0;
  } safeArea;
  /// The OpenGL asked for: "desktop", "es", or empty (HEARTHGUARD_GL, else desktop).
  std::string gl;
  /// --quality: auto, low, medium or high (empty: the player's setting).
  std::string quality;
  /// The language of the player-facing texts ("de", "pt-BR"); empty: the
  /// system's in a window (LC_ALL, LC_MESSAGES, LANG), English headless.
  std::string language;
  bool vsync = true;
  bool fullscreen = false;
  /// Fraction of each side the 3D scene is drawn at (0.5 to 1); unset: the
  /// window chooses while a person plays, full size while a script plays.
  std::optional<float> renderScale;
};

/// Parses argv; on --help, --version, --man-page or an error prints what users
/// expect and returns Mode::Exit with the status to exit with (2 for a usage
/// error). `versionText` is added under the version line (the libraries').
/// An empty assetsDir or scene means "find the installed content".
HostOptions ParseCommandLine(int argc, char** argv, const std::string& versionText = {});

}  // namespace hg
