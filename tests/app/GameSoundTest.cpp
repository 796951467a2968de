// The village's sound: each moment of the game plays its sound, placed
// where it happens; a scripted night written with --audio-out is heard,
// lines up with its events and never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/GameSession.h"
#include "app/GameSound.h"
#include "app/HeadlessHost.h"
#include "app/Script.h"
#include "core/EventManager.h"
#include "platform/scene/Liveness.h"
#include "platform/scene/UiButton.h"
#include "platform/view/ViewCamera.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

// One frame of a 60th of a second, which is 800 samples at the 48000 a second the written file is
// checked for.
constexpr float kDt = 1.f / 60;

// Every building standing, past the tutorial: a night with towers firing.
const char* kBuiltVillage =
    R"({"HouseDatas":[{"Id":"Sawmill","Level":1,"WasBuilt":true},{"Id":"Smithy","Level":1,"WasBuilt":true},)"
    R"({"Id":"TowersHouse","Level":2,"WasBuilt":true},{"Id":"Bank","Level":1,"WasBuilt":true},)"
    R"({"Id":"MainHouse","Level":2,"WasBuilt":true}],"Money":10,"Wood":0,"CurrentDay":1,"FirstStart":false})";

// The seed is fixed, so two villages started this way can be expected to play alike. Each override
// is a setting written as name=value.
std::unique_ptr<GameSession> StartVillage(std::vector<std::string> overrides = {}) {
  return StartShippedVillage({.saved = kBuiltVillage, .seed = 7, .overrides = std::move(overrides)});
}

// A failed start is recorded here and comes back as null, so each caller asserts the pointer
// before using it. Callers declare the sound after the session, so it is destroyed first.
std::unique_ptr<GameSound> StartSound(GameSession& session, const std::string& wav = "") {
  auto sound = GameSound::Start(session, GameSound::BookPath(AssetsDir()), wav);
  EXPECT_TRUE(sound.Ok()) << sound.Error();
  return sound.Ok() ? std::move(sound).Value() : nullptr;
}

// The sounds the last mixed frame started, by name (any take of it).
std::multiset<std::string> Started(AudioMixer& mixer) {
  // Maps ids back to names. The further takes of a sound are called name~1, name~2 and so on;
  // folding them into the plain name lets a test ignore which take was picked.
  std::map<SoundId, std::string> names;
  for (const char* n : {"axe", "wood_drop", "build_start", "build_done", "upgrade_start", "upgrade_done", "coins", "tap",
                        "cannon", "blast", "hit", "enemy_fall", "warrior_fall", "dusk", "dawn", "denied",
                        "goal_reached"}) {
    names[mixer.Find(n)] = n;
    for (int k = 1; k < 16; ++k) {
      if (SoundId take = mixer.Find(std::string(n) + "~" + std::to_string(k)); take != kNoSound) names[take] = n;
    }
  }
  std::multiset<std::string> out;
  // An id outside the list becomes "?" instead of being dropped, so an unexpected sound fails the
  // comparison. A multiset ignores order but still counts a sound started twice.
  for (const auto& s : mixer.LastStarted()) out.insert(names.count(s.id) ? names[s.id] : "?");
  return out;
}

// Where the main camera looks on the ground.
Vec3 CameraFocus(Scene& scene) {
  ViewCamera* camera = ViewCamera::Main(scene);
  Ray r = camera->ScreenPointToRay(camera->Viewport() * 0.5f);
  // The ground is the plane y = 0. From a height of 10 with a direction falling 0.5 per unit, the
  // ray meets it at distance 20. The camera must look downwards for this to hold.
  return r.GetPoint(-r.origin.y / r.direction.y);
}

// The text, amounts and kill cause stay blank; a test that depends on one sets it afterwards, as
// the kill cases do with amount.
GameEvent Event(GameEventKind kind, Vec3 at = {}) {
  return GameEvent{kind, at, "", 0, 0, 0, KillCause::None};
}

// sounds is the exact set the event must start in the next mixed frame; an empty set demands
// silence.
struct EventCase {
  GameEvent event;
  std::multiset<std::string> sounds;
};

TEST(GameSound, EveryMomentPlaysItsSound) {
  auto session = StartVillage();
  ASSERT_TRUE(session);
  auto sound = StartSound(*session);
  ASSERT_TRUE(sound);
  // Run before the first case, so that what starts with the mix is not counted as a case's sound.
  sound->Frame(kDt);  // the bed and the theme start
  // A sound placed where the camera looks keeps its full gain, which the check in the loop relies
  // on.
  const Vec3 at = CameraFocus(session->GetScene());
  // The reward decides whether coins ring along with the fall: 5 gives both sounds, 0 only the
  // fall.
  auto kill = [&](int reward) {
    GameEvent e = Event(GameEventKind::EnemyKilled, at);
    e.amount = reward;
    return e;
  };
  const std::vector<EventCase> cases = {
      {Event(GameEventKind::TreeCut, at), {"axe"}},
      {Event(GameEventKind::WoodDelivered, at), {"wood_drop"}},
      {Event(GameEventKind::SawmillCollected), {"coins"}},
      {Event(GameEventKind::Trade), {"coins"}},
      {Event(GameEventKind::ConstructionStarted, at), {"build_start"}},
      {Event(GameEventKind::ConstructionFinished, at), {"build_done"}},
      {Event(GameEventKind::UpgradeStarted, at), {"upgrade_start"}},
      {Event(GameEventKind::UpgradeFinished, at), {"upgrade_done"}},
      {Event(GameEventKind::CannonFired, at), {"cannon"}},
      {Event(GameEventKind::CannonballBlast, at), {"blast"}},
      {Event(GameEventKind::UnitHit, at), {"hit"}},
      {kill(5), {"enemy_fall", "coins"}},
      {kill(0), {"enemy_fall"}},
      {Event(GameEventKind::WarriorKilled, at), {"warrior_fall"}},
      {Event(GameEventKind::EnemySpawned, at), {}},
      {Event(GameEventKind::TapDenied, at), {"denied"}},
  };
  // One frame follows each event because LastStarted covers just the latest mixed frame; two
  // events in one frame could not be told apart.
  for (const EventCase& c : cases) {
    SCOPED_TRACE(ToString(c.event.kind));
    session->Events().Publish(c.event);
    sound->Frame(kDt);
    EXPECT_EQ(Started(sound->Mixer()), c.sounds);
    // This holds for the events without a place too: Trade carries the default position, yet its
    // coins must not be dimmed by distance.
    for (const auto& s : sound->Mixer().LastStarted()) EXPECT_NEAR(s.gain, 1, 0.01f);
  }

  // The moments the game's feedback names.
  for (const char* moment : {"denied", "goal_reached"}) {
    SCOPED_TRACE(moment);
    // Asked for by name at the director, past the session's events.
    sound->Director()->Trigger(moment);
    sound->Frame(kDt);
    EXPECT_EQ(Started(sound->Mixer()), std::multiset<std::string>{moment});
  }

  // Dusk and dawn ring and change the bed.
  EventManager* hub = EventManager::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(sound->Mixer().Bed(), sound->Mixer().Find("day_bed"));
  hub->onNightStart().Raise();
  sound->Frame(kDt);
  EXPECT_EQ(Started(sound->Mixer()), std::multiset<std::string>{"dusk"});
  EXPECT_EQ(sound->Mixer().Bed(), sound->Mixer().Find("night_bed"));
  hub->onDayStart().Raise();
  sound->Frame(kDt);
  EXPECT_EQ(Started(sound->Mixer()), std::multiset<std::string>{"dawn"});
  EXPECT_EQ(sound->Mixer().Bed(), sound->Mixer().Find("day_bed"));

  // A button's click taps, one that does nothing does not.
  SceneObject& o = session->GetScene().CreateObject("Probe");
  // This button is made after the sound has started, so its tap shows that clicks are heard from
  // later buttons as well.
  UiButton& button = o.AddComponent<UiButton>();
  session->GetScene().Awaken(o);
  button.BindClick([] {});
  EXPECT_TRUE(button.Click());
  sound->Frame(kDt);
  EXPECT_EQ(Started(sound->Mixer()), std::multiset<std::string>{"tap"});
  // The same button, now disabled: Click reports false, and the next frame must start nothing at
  // all.
  button.SetInteractable(false);
  EXPECT_FALSE(button.Click());
  sound->Frame(kDt);
  EXPECT_TRUE(Started(sound->Mixer()).empty());
}

// The theme follows its setting, and after a reset of progress the new
// village's dusk, dawn and buttons sound as the first one's did.
TEST(GameSound, FollowsTheThemeSettingAndTheVillageAfterAReset) {
  auto session = StartVillage();
  ASSERT_TRUE(session);
  auto sound = StartSound(*session);
  ASSERT_TRUE(sound);
  EXPECT_TRUE(sound->Mixer().ThemeEnabled());
  GameSettings settings = session->Settings().Current();
  settings.Theme = false;
  ASSERT_TRUE(session->Settings().Change(settings));
  // No frame is mixed between the change and this check, so the setting has to reach the mixer at
  // once.
  EXPECT_FALSE(sound->Mixer().ThemeEnabled());

  session->RequestFreshStart();
  // The request alone does not reset; the next step carries it out, and FreshStarts confirms it
  // before the test goes on.
  session->Step(kDt);
  ASSERT_EQ(session->FreshStarts(), 1);
  // One frame is mixed on the new village first, so nothing that starts with it is counted in the
  // dusk frame.
  sound->Frame(kDt);
  // Fetched anew, since the reset replaces the village whose dusk and dawn the sound must now
  // follow.
  EventManager* hub = EventManager::Instance();
  ASSERT_NE(hub, nullptr);
  hub->onNightStart().Raise();
  sound->Frame(kDt);
  EXPECT_EQ(Started(sound->Mixer()), std::multiset<std::string>{"dusk"});
  EXPECT_EQ(sound->Mixer().Bed(), sound->Mixer().Find("night_bed"));
  UiButton* menuButton = session->GetScene().FindByPath("HUD/MenuButton")->GetComponent<UiButton>();
  ASSERT_TRUE(menuButton->Click());
  sound->Frame(kDt);
  EXPECT_EQ(Started(sound->Mixer()), std::multiset<std::string>{"tap"});
}

TEST(GameSound, SoundsInTheWorldArePlacedRelativeToTheCamera) {
  auto session = StartVillage();
  ASSERT_TRUE(session);
  auto sound = StartSound(*session);
  ASSERT_TRUE(sound);
  Scene& scene = session->GetScene();
  const Vec3 focus = CameraFocus(scene);
  ViewCamera* camera = ViewCamera::Main(scene);
  const Vec3 right = camera->ScreenPointToRay({camera->Viewport().x * 0.95f, camera->Viewport().y * 0.5f}).GetPoint(0);
  // The ground point seen at 95% of the screen's width and half its height, found as CameraFocus
  // does for the centre.
  const Vec3 rightOnGround = [&] {
    Ray r = camera->ScreenPointToRay({camera->Viewport().x * 0.95f, camera->Viewport().y * 0.5f});
    (void)right;
    return r.GetPoint(-r.origin.y / r.direction.y);
  }();
  struct Case {
    const char* what;
    Vec3 at;
    // Inclusive bounds on the gain and pan of the one sound the shot starts; positive pan is to
    // the right.
    float minGain, maxGain, minPan, maxPan;
  };
  // The edge point lies 0.9 of the way from the screen's centre to its side, yet its pan must stay
  // between 0.6 and 0.8, clearly right but not wholly in one ear. Far away only the gain matters,
  // so any pan will do.
  const std::vector<Case> cases = {
      {"where the camera looks", focus, 0.99f, 1, -0.02f, 0.02f},
      {"at the screen's right edge", rightOnGround, 0.3f, 1, 0.6f, 0.8f},
      {"far beyond the village", focus + Vec3{300, 0, 300}, 0, 0.1f, -1, 1},
  };
  sound->Frame(kDt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session->Events().Publish(Event(GameEventKind::CannonFired, c.at));
    sound->Frame(kDt);
    // Must hold before the first entry is read, and shows that the earlier shot is not reported
    // again.
    ASSERT_EQ(sound->Mixer().LastStarted().size(), 1u);
    const auto& s = sound->Mixer().LastStarted()[0];
    EXPECT_GE(s.gain, c.minGain);
    EXPECT_LE(s.gain, c.maxGain);
    EXPECT_GE(s.pan, c.minPan);
    EXPECT_LE(s.pan, c.maxPan);
  }
}

// A tower's shots: another take of the cannon and its blast each time,
// never the same twice running, in the same order on every run.
TEST(GameSound, TowersShotsVaryFromShotToShotAndRunToRun) {
  std::vector<std::vector<SoundId>> runs;
  for (int run = 0; run < 2; ++run) {
    // A fresh session and sound for each run, both from the same seed, so the choice of takes
    // begins from the same state.
    auto session = StartVillage();
    ASSERT_TRUE(session);
    auto sound = StartSound(*session);
    ASSERT_TRUE(sound);
    sound->Frame(kDt);
    const Vec3 at = CameraFocus(session->GetScene());
    std::vector<SoundId> takes;
    for (int shot = 0; shot < 24; ++shot) {
      session->Events().Publish(Event(GameEventKind::CannonFired, at));
      sound->Frame(kDt);
      ASSERT_EQ(Started(sound->Mixer()), std::multiset<std::string>{"cannon"});
      // The raw id is kept because Started hides the take behind the plain name.
      takes.push_back(sound->Mixer().LastStarted()[0].id);
    }
    for (size_t i = 1; i < takes.size(); ++i) EXPECT_NE(takes[i], takes[i - 1]) << "shot " << i;
    // Without this, two takes in turn would pass the check on neighbours: 24 shots must use at
    // least five different ones.
    EXPECT_GE(std::set<SoundId>(takes.begin(), takes.end()).size(), 5u);
    runs.push_back(takes);
  }
  // Ids from two separate mixers are compared, which works because both number the sounds of the
  // same book alike.
  EXPECT_EQ(runs[0], runs[1]);
}

// A window does not wait for its sounds: they are made on a worker, and
// each joins the mix once made; the bed of the day then fades in.
TEST(GameSound, SoundsMadeInTheBackgroundJoinTheMixOnceMade) {
  auto session = StartVillage();
  ASSERT_TRUE(session);
  auto started = GameSound::Start(*session, GameSound::BookPath(AssetsDir()), "", SoundDirector::Making::Background);
  ASSERT_TRUE(started.Ok()) << started.Error();
  GameSound& sound = *started.Value();
  AudioMixer& mixer = sound.Mixer();
  EXPECT_EQ(mixer.Bed(), mixer.Find("day_bed")) << "named at once, heard once made";
  // A frame while sounds are still being made goes by without them.
  session->Events().Publish(Event(GameEventKind::TreeCut));
  // What this frame started is left unchecked, since whether the axe is ready by now depends on
  // the worker's speed.
  sound.Frame(kDt);
  // Blocks until the worker is done, so everything after it no longer depends on timing.
  sound.Director()->WaitForSounds();
  EXPECT_TRUE(sound.Director()->SoundsReady());
  for (const char* n : {"axe", "cannon", "cannon~5", "day_bed", "night_bed", "theme"}) EXPECT_TRUE(mixer.Ready(mixer.Find(n))) << n;
  session->Events().Publish(Event(GameEventKind::TreeCut));
  sound.Frame(kDt);
  // Exactly one axe: the earlier event must not have been saved up and played late.
  EXPECT_EQ(Started(mixer), std::multiset<std::string>{"axe"});
  // With the effects silenced, any peak measured below comes from the bed and the theme.
  mixer.SetEffectsVolume(0);
  // Interleaved stereo: 4800 frames of two samples, a tenth of a second at 48000 a second.
  std::vector<float> block(2 * 4800);
  float peak = 0;
  for (int i = 0; i < 40; ++i) {  // four seconds, past the bed's fade-in
    mixer.Render(block.data(), 4800);
    for (float x : block) peak = std::max(peak, std::abs(x));
  }
  EXPECT_GT(peak, 0.05f) << "the bed and the theme are heard";
}

TEST(GameSound, TheMixerFollowsThePlayersSettings) {
  auto session = StartVillage();
  ASSERT_TRUE(session);
  GameSettings stored;
  stored.MasterVolume = 0.5f;
  stored.MusicVolume = 0.2f;
  // Changed before the sound is started, so the values have to be read at the start and not only
  // on a later change.
  ASSERT_TRUE(session->Settings().Change(stored));
  auto sound = StartSound(*session);
  ASSERT_TRUE(sound);
  AudioMixer& mixer = sound->Mixer();
  // What was set before the sound started holds from its first sample.
  EXPECT_EQ(mixer.MasterVolume(), 0.5f);
  EXPECT_EQ(mixer.MusicVolume(), 0.2f);
  EXPECT_EQ(mixer.EffectsVolume(), 1.f);
  // And every change from the menu reaches it.
  GameSettings changed = stored;
  // Built on the stored settings, so the volumes chosen earlier stay as they were.
  changed.EffectsVolume = 0.25f;
  changed.Mute = true;
  ASSERT_TRUE(session->Settings().Change(changed));
  // Read without mixing a frame in between: a change made in the menu takes effect at once.
  EXPECT_EQ(mixer.EffectsVolume(), 0.25f);
  EXPECT_TRUE(mixer.Muted());
}

TEST(GameSound, ABookNamingAnUnknownMomentIsRefused) {
  struct Case {
    std::string sound, message;
  };
  // The message points into the book by position, counted from 0: /sounds/0/on/1 is the second
  // moment of the first sound. The second case names a real moment but lacks the music loop a bed
  // needs.
  const std::vector<Case> cases = {
      {R"({"name": "s", "on": ["tree_cut", "tree_cutt"], "layers": [{}]})",
       "book.json: /sounds/0/on/1: no moment is called \"tree_cutt\""},
      {R"({"name": "s", "on": ["night"], "layers": [{}]})", "book.json: /sounds/0: a bed of the day or night must be a music loop"},
  };
  auto session = StartVillage();
  ASSERT_TRUE(session);
  for (const Case& c : cases) {
    TempDir dir;
    // Wraps the one sound in a whole book, which is why both messages speak of /sounds/0.
    std::string path = dir.Write("book.json", R"({"sounds": [)" + c.sound + "]}");
    auto sound = GameSound::Start(*session, path, "");
    ASSERT_FALSE(sound.Ok());
    EXPECT_NE(sound.Error().find(c.message), std::string::npos) << sound.Error();
  }
}

// The zeros remain when a file cannot be read, so the caller's check of the channels fails instead
// of going on with no samples.
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

Wav ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  Wav w;
  // The fixed offsets below need the plain 44-byte header, with the format block straight after
  // WAVE and the samples straight after the data size.
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ") {
    ADD_FAILURE() << path << " is no WAV file";
    return w;
  }
  // WAV numbers are little-endian: the bytes 80 BB 00 00 give 128 + 187 * 256 = 48000. The top
  // byte is made unsigned before its shift so that it cannot run into an int's sign bit.
  auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24; };
  auto u16 = [&](size_t at) { return b[at] | b[at + 1] << 8; };
  EXPECT_EQ(u16(20), 1) << "PCM";
  w.channels = u16(22);
  w.rate = static_cast<int>(u32(24));
  w.bits = u16(34);
  // The first size leaves out the 8 bytes up to and including itself, the second the whole header;
  // either one is wrong if the header was not completed at the end.
  EXPECT_EQ(u32(4), b.size() - 8);
  EXPECT_EQ(u32(40), b.size() - 44);
  // The cast restores the sign, so FF FF reads as -1. The bound i + 1 keeps an odd last byte from
  // being read as half a sample.
  for (size_t i = 44; i + 1 < b.size(); i += 2) w.samples.push_back(static_cast<std::int16_t>(u16(i)));
  return w;
}

TEST(GameSound, AScriptedNightWrittenToAFileIsHeardInTimeAndNeverClips) {
  // With a day of 20 seconds, the script's checks at 20.5 and 40.5 seconds fall just after dusk
  // and dawn, and the run ends at 41.
  auto session = StartVillage({"Game.dailyTime=20"});
  ASSERT_TRUE(session);
  TempDir dir;
  const std::string wavPath = (dir.Path() / "night.wav").string();
  auto sound = StartSound(*session, wavPath);
  ASSERT_TRUE(sound);
  // Without the music every sound is a cue, so each can be found in the file.
  sound->Mixer().SetMusicVolume(0);
  HeadlessHost host(*session, kDt);
  // From here the host mixes the sound as it steps the game, so both advance on the same clock.
  host.SetSound(sound.get());

  // When each sounding moment began, in samples.
  std::vector<std::int64_t> moments;
  std::map<GameEventKind, int> counts;
  // Turns script time into a position in the file: 1.5 seconds is sample 72000.
  auto now = [&] { return static_cast<std::int64_t>(std::llround(host.ScriptTime() * 48000)); };
  session->Events().Subscribe([&](const GameEvent& e) {
    ++counts[e.kind];
    // A spawn is the one kind counted but not listed, as it makes no sound; every other kind must
    // be heard.
    if (e.kind != GameEventKind::EnemySpawned) moments.push_back(now());
  });
  // The two subscriptions are tied to this object, so it has to live until the run is over.
  Liveness life;
  EventManager::Instance()->onNightStart().Subscribe(life.Weak(), &life, [&] { moments.push_back(now()); });
  EventManager::Instance()->onDayStart().Subscribe(life.Weak(), &life, [&] { moments.push_back(now()); });

  auto script = Script::Parse("expect phase == \"day\"\nwait 20.5\nexpect phase == \"night\"\nwait 20\n"
                              "expect phase == \"day\"\nwait 0.5\n", "night.txt");
  ASSERT_TRUE(script.Ok()) << script.Error();
  ASSERT_EQ(host.Run(&script.Value(), {}), 0) << host.FailureMessage();
  // The file is read only after Finish, which completes it and reports whether writing succeeded.
  ASSERT_TRUE(sound->Finish().Ok());
  // These counts keep the checks below from passing on a quiet night with hardly anything to hear.
  EXPECT_GT(counts[GameEventKind::UnitHit], 5) << "the night had a fight";
  EXPECT_GT(counts[GameEventKind::CannonFired], 3);
  EXPECT_GT(counts[GameEventKind::TreeCut], 3);

  Wav wav = ReadWav(wavPath);
  ASSERT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.rate, 48000);
  ASSERT_EQ(wav.bits, 16);
  const size_t frames = wav.samples.size() / 2;
  EXPECT_NEAR(static_cast<double>(frames), host.ScriptTime() * 48000, 1);
  std::vector<int> level(frames);
  double sum = 0;
  int peak = 0;
  for (size_t i = 0; i < frames; ++i) {
    // The louder channel counts, so a sound panned far to one side is still found. The values are
    // widened to int first, so even -32768 has a valid absolute value.
    level[i] = std::max(std::abs(wav.samples[2 * i]), std::abs(wav.samples[2 * i + 1]));
    peak = std::max(peak, level[i]);
    sum += static_cast<double>(wav.samples[2 * i]) * wav.samples[2 * i];
  }
  // The root mean square of the left channel must pass 1% of full scale, about 328.
  EXPECT_GT(std::sqrt(sum / static_cast<double>(frames)), 0.01 * 32767) << "not silent";
  EXPECT_LT(peak, 32767) << "never clips";

  // Each moment is heard in the frame it happens.
  const std::int64_t frame = 800;
  // Out of 32767, this is about 66 dB below full scale; anything lower counts as silence.
  const int audible = 16;
  for (std::int64_t m : moments) {
    int loudest = 0;
    // The window is cut off at the end of the file, for a moment in the last frame.
    for (std::int64_t i = m; i < std::min<std::int64_t>(m + frame, static_cast<std::int64_t>(frames)); ++i) {
      loudest = std::max(loudest, level[static_cast<size_t>(i)]);
    }
    EXPECT_GE(loudest, audible) << "nothing heard at sample " << m;
  }
  // And nothing is heard out of silence without a moment to start it.
  std::sort(moments.begin(), moments.end());
  int onsets = 0;
  // The first sample after the last audible one, so i - quietSince is the length of the silence
  // before i.
  std::int64_t quietSince = 0;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(frames); ++i) {
    if (level[static_cast<size_t>(i)] < audible) continue;
    // A sound counts as new only after a quarter second of silence, 12000 samples, so the dips
    // inside a ringing sound are ignored. With the last audible sample at 5000, one at 17001 is an
    // onset and one at 17000 is not.
    if (i - quietSince >= 48000 / 4) {
      ++onsets;
      // Finds the first moment after i; the one before it is the latest that could have started
      // the sound. For a moment at 96000, an onset at 96500 is explained and one at 96900 is not.
      auto after = std::upper_bound(moments.begin(), moments.end(), i);
      bool explained = after != moments.begin() && i - *std::prev(after) < frame;
      EXPECT_TRUE(explained) << "a sound out of nowhere at sample " << i;
    }
    // Reached only by audible samples, since the quiet ones skip to the next round.
    quietSince = i + 1;
  }
  EXPECT_GT(onsets, 3);
}

TEST(GameSound, AudioOutWritesTheRunsSoundAndRefusesAPathItCannotWrite) {
  TempDir dir;
  const std::string wav = (dir.Path() / "run.wav").string();
  auto run = RunGame("--headless --seconds 2 --state-out /dev/null --audio-out '" + wav + "' --data-dir '" +
                     (dir.Path() / "data").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  Wav w = ReadWav(wav);
  // Two seconds of two channels at 48000 a second, 192000 samples in all: the file is exactly as
  // long as the run.
  EXPECT_EQ(w.samples.size(), 2u * 2 * 48000);

  // The folder "no" does not exist and is not made for the sound file, so the path is refused as a
  // usage error.
  auto bad = RunGame("--headless --seconds 1 --audio-out '" + (dir.Path() / "no" / "such.wav").string() +
                     "' --data-dir '" + (dir.Path() / "data").string() + "'");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("cannot write --audio-out " + (dir.Path() / "no" / "such.wav").string()), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace hg::test
