#pragma once
// The sound of one game session: the sound book synthesised into a mixer,
// its director, and where the mix goes (a WAV file, the window's device).
// The host calls Frame after every step, so the sound follows the frame
// clock: a headless run mixes offline exactly as a window would play it.
#include <memory>
#include <string>
#include <vector>

#include "app/SoundDirector.h"
#include "persistence/GameSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSink.h"
#include "platform/audio/WavWriter.h"
#include "platform/scene/Result.h"

namespace hg {

class GameSession;

class GameSound {
 public:
  /// The sound book of an assets folder.
  static std::string BookPath(const std::string& assetsDir);
  /// Reads the book at `bookPath` (bad content: a message naming the file and
  /// field), synthesises it, and opens `wavPath` when not empty (a failure
  /// names the file). An absent book gives a silent session with an information line.
  /// The mixer follows the session's settings (volumes, mute) from the start.
  /// `making` Background makes the sounds on a worker (a window, which must
  /// not wait for them); Now before returning (a file must hold every sound).
  static Result<std::unique_ptr<GameSound>> Start(GameSession& session, const std::string& bookPath,
                                                  const std::string& wavPath,
                                                  SoundDirector::Making making = SoundDirector::Making::Now);
  ~GameSound();

  /// The mixer, for the settings: volumes, mute, theme.
  AudioMixer& Mixer() { return mixer_; }
  /// The director, so hosts and menus can play a moment ("button_tap").
  SoundDirector* Director() { return director_.get(); }
  /// Also sends the mix to `sink` (null: none); it must outlive this or be unset.
  void SetSink(AudioSink* sink) { sink_ = sink; }
  /// The game hidden or shown: its sound stops and resumes where it was.
  void SetHidden(bool hidden);

  /// After a frame of `seconds`: mixes the sound up to the new frame clock.
  void Frame(double seconds);
  /// Ends the WAV file; fails when it could not be written in full.
  Result<void> Finish();

 private:
  explicit GameSound(GameSession& session) : session_(session) {}
  void Apply(const GameSettings& settings);

  GameSession& session_;
  int settingsId_ = 0;
  AudioMixer mixer_;
  std::unique_ptr<SoundDirector> director_;
  std::unique_ptr<WavWriter> wav_;
  AudioSink* sink_ = nullptr;
  double clock_ = 0;
  std::uint64_t mixed_ = 0;
  std::vector<float> block_;
};

}  // namespace hg
