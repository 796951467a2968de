/*
 * Turns elapsed game time into a count of audio frames and sends each mixed block to the WAV file
 * and the sink, when present. Start applies the settings and subscribes to them before it loads
 * the book; Frame then drives the director and the mixer, and Finish closes the file.
 */
#include "app/GameSound.h"

#include <cmath>
#include <filesystem>

#include "app/GameSession.h"
#include "platform/scene/Log.h"

namespace hg {
namespace {
// Frames mixed per Render call at most, so a long frame needs no big buffer.
constexpr std::size_t kBlockFrames = 4096;
}  // namespace

std::string GameSound::BookPath(const std::string& assetsDir) { return assetsDir + "/sound/sounds.json"; }

Result<std::unique_ptr<GameSound>> GameSound::Start(GameSession& session, const std::string& bookPath,
                                                    const std::string& wavPath, SoundDirector::Making making) {
  std::unique_ptr<GameSound> s(new GameSound(session));
  // Before anything is mixed, so the stored volumes hold from the first sample.
  s->Apply(session.Settings().Current());
  // The callback holds a raw pointer, which stays good when the unique_ptr is moved out; the
  // destructor unsubscribes before the mixer goes.
  GameSound* self = s.get();
  s->settingsId_ = session.Settings().Subscribe([self](const GameSettings& g) { self->Apply(g); });
  // With an error code, exists does not throw; a path that cannot be checked counts as absent.
  std::error_code ec;
  if (std::filesystem::exists(bookPath, ec)) {
    auto book = SoundBook::Load(bookPath);
    if (!book) return Fail(book.Error());
    auto director = SoundDirector::Start(session, s->mixer_, book.Value(), bookPath, making);
    if (!director) return Fail(director.Error());
    s->director_ = std::move(director).Value();
  } else {
    Log::Info("Sound: no sound book at " + bookPath + "; the game is silent");
  }
  if (!wavPath.empty()) {
    auto wav = WavWriter::Open(wavPath, s->mixer_.SampleRate());
    if (!wav) return Fail(wav.Error());
    s->wav_ = std::make_unique<WavWriter>(std::move(wav).Value());
  }
  s->block_.resize(2 * kBlockFrames);
  return s;
}

GameSound::~GameSound() { session_.Settings().Unsubscribe(settingsId_); }

void GameSound::Apply(const GameSettings& settings) {
  mixer_.SetMasterVolume(settings.MasterVolume);
  mixer_.SetEffectsVolume(settings.EffectsVolume);
  mixer_.SetMusicVolume(settings.MusicVolume);
  mixer_.SetMuted(settings.Mute);
  mixer_.SetThemeEnabled(settings.Theme);
}

void GameSound::SetHidden(bool hidden) {
  mixer_.SetPaused(hidden);
  if (sink_) sink_->SetPaused(hidden);
}

void GameSound::Frame(double seconds) {
  if (director_) director_->NewFrame();
  clock_ += seconds;
  // Counted from the start, so rounding never drifts over a long run.
  const auto due = static_cast<std::uint64_t>(std::llround(clock_ * mixer_.SampleRate()));
  // At 48000 Hz, say, a first step of 0.1 s makes 4800 frames due: blocks of 4096 and 704. A step
  // too short to reach the next sample renders nothing.
  while (mixed_ < due) {
    const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(due - mixed_, kBlockFrames));
    mixer_.Render(block_.data(), frames);
    if (wav_) wav_->Write(block_.data(), frames);
    if (sink_) sink_->Push(block_.data(), frames);
    mixed_ += frames;
  }
}

Result<void> GameSound::Finish() {
  if (!wav_) return {};
  auto r = wav_->Close();
  // Dropped even when Close failed, so a second Finish returns success and later frames skip the
  // file.
  wav_.reset();
  return r;
}

}  // namespace hg
