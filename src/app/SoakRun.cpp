/*
 * Plays a session headless for a set number of dawns and judges how the village held up. RunSoak
 * hangs a callback on the host; after each frame it hands the Game to SoakWatch, which follows the
 * citizens while it is day and stores one DaySample whenever the day number changes. The first
 * sample is taken before the run, so the tallies in a later one describe the day that led up to
 * that dawn. Once the host returns, the samples are reduced to a verdict: sums of the daily
 * troubles, counts that only grew, and the memory trend.
 */
#include "app/SoakRun.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <vector>

#include "app/HeadlessHost.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "combat/Enemy.h"
#include "combat/Warrior.h"
#include "units/Citizen.h"
#include "units/GameTree.h"
#include "platform/system/ThisProcess.h"

namespace hg {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One dawn's figures.
struct DaySample {
  int day = 0;
  long rssKiB = 0;
  std::map<std::string, long> counts;  // watched for only growing
  int asleepByDay = 0;                 // citizens inactive at the end of the day
  int stuck = 0;                       // citizens that stood still too long by day
  int nonFinite = 0;
  long citizens = 0, warriors = 0, enemies = 0, trees = 0;  // alive
};

// Gathers the samples and notes that RunSoak reads afterwards. Start has to come before the first
// Frame: without it lastDay_ is 0, and the first frame of any other day would pass for a dawn.
class SoakWatch {
 public:
  SoakWatch(Scene& scene, const SoakOptions& o) : scene_(scene), options_(o) {}

  // After each frame: follows the citizens by day, samples at each dawn.
  // Returns true at a dawn.
  bool Frame(Game& game) {
    const double now = scene_.Time().time;
    const bool day = game.DayIsNow();
    if (day) FollowCitizens(now);
    // FollowCitizens does not run at night, so on the first night frame asleepNow_ still holds the
    // count from the last frame of the day.
    if (wasDay_ && !day) EndOfDay();
    wasDay_ = day;
    if (game.CurrentDay != lastDay_) {
      lastDay_ = game.CurrentDay;
      dawnAt_ = now;
      Sample(game.CurrentDay);
      // Standing times start afresh, so a stand begun yesterday does not run on into the new day,
      // and keys of citizens that are gone are dropped.
      still_.clear();
      return true;
    }
    return false;
  }
  const std::vector<DaySample>& Samples() const { return samples_; }
  const std::vector<std::string>& Notes() const { return notes_; }
  void Start(int day) { lastDay_ = day; Sample(day); }

 private:
  // Where and since when a citizen has been standing, and whether this stand was counted already.
  struct Still {
    Vec3 at;
    double since;
    bool counted;
  };
  void FollowCitizens(double now) {
    const EntitiesManager* registry = scene_.FindFirst<EntitiesManager>();
    if (!registry) return;
    for (const auto& ref : registry->Citizens) {
      Citizen* c = ref.Get();
      if (!c || !c->Object().ActiveInHierarchy()) continue;
      const Vec3 p = c->Node().Position();
      auto [it, fresh] = still_.try_emplace(c, Still{p, now, false});
      Still& s = it->second;
      if (fresh) continue;
      // Measured from where the stand began, not from the last frame, so slow steps add up to a
      // move. A move begins a new stand: with stuckSeconds at 30, a citizen still since 100 s
      // counts once at 130 s, and again only after moving and stopping.
      if (Vec3::Distance(p, s.at) > 1e-3f) {
        s = Still{p, now, false};
      } else if (!s.counted && now - s.since >= options_.stuckSeconds) {
        s.counted = true;
        ++stuckToday_;
        // The limit of 20 is shared with the notes on non-finite positions in Sample; the counters
        // go on past it.
        if (notes_.size() < 20) {
          char where[96];
          std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f) from %.0f s after dawn", p.x, p.y, p.z,
                        s.since - dawnAt_);
          notes_.push_back("day " + std::to_string(lastDay_) + ": citizen '" + c->Object().Name() + "' stood still " +
                           std::to_string(static_cast<int>(options_.stuckSeconds)) + " s by day" + where);
        }
      }
    }
    asleepNow_ = 0;
    for (const auto& ref : registry->Citizens) {
      if (const Citizen* c = ref.Get(); c && !c->Object().ActiveInHierarchy()) ++asleepNow_;
    }
  }
  void EndOfDay() { asleepAtDusk_ = asleepNow_; }

  // Joins the figures of this moment with the finished day's tallies, then zeroes those tallies so
  // that the next dawn reports its own day only.
  void Sample(int day) {
    DaySample s;
    s.day = day;
    s.rssKiB = ResidentKiB();
    s.asleepByDay = asleepAtDusk_;
    s.stuck = stuckToday_;
    stuckToday_ = 0;
    asleepAtDusk_ = 0;
    const std::vector<SceneObject*> objects = scene_.Objects();
    s.counts["scene objects"] = static_cast<long>(objects.size());
    for (SceneObject* o : objects) {
      if (!Finite(o->Node().Position())) {
        ++s.nonFinite;
        if (notes_.size() < 20) notes_.push_back("day " + std::to_string(day) + ": '" + o->Name() + "' is at a non-finite position");
      }
    }
    if (const EntitiesManager* r = scene_.FindFirst<EntitiesManager>()) {
      // Entries whose unit is gone are what a registry that never forgets
      // piles up; the living are what the village is.
      long gone = 0;
      auto live = [&gone](const auto& list) {
        long n = 0;
        // The condition picks the counter that gets the 1: the list's own n for a living unit, the
        // gone shared by the four lists for an empty reference.
        for (const auto& e : list) (e.Get() ? n : gone) += 1;
        return n;
      };
      s.citizens = live(r->Citizens);
      s.warriors = live(r->Warriors);
      s.enemies = live(r->Enemies);
      s.trees = live(r->Trees);
      s.counts["registry entries of units gone"] = gone;
    }
    samples_.push_back(std::move(s));
  }

  Scene& scene_;
  SoakOptions options_;
  std::map<const Citizen*, Still> still_;
  std::vector<DaySample> samples_;
  std::vector<std::string> notes_;
  int lastDay_ = 0;
  double dawnAt_ = 0;
  bool wasDay_ = true;
  int stuckToday_ = 0, asleepNow_ = 0, asleepAtDusk_ = 0;
};

// Least-squares slope of y over x.
double Slope(const std::vector<std::pair<double, double>>& xy) {
  if (xy.size() < 2) return 0;
  double mx = 0, my = 0;
  for (auto [x, y] : xy) mx += x, my += y;
  mx /= xy.size();
  my /= xy.size();
  double num = 0, den = 0;
  // For days 10, 11, 12 at 100, 100.2, 100.4 MiB the means are 11 and 100.2, num is 0.4 and den is
  // 2, so the slope is 0.2 MiB a day.
  for (auto [x, y] : xy) num += (x - mx) * (y - my), den += (x - mx) * (x - mx);
  // When all points share one x, den is 0 and the trend counts as flat.
  return den > 0 ? num / den : 0;
}

}  // namespace

long ResidentKiB() { return ThisProcess::ResidentKiB(); }

int RunSoak(GameSession& session, const SoakOptions& options, std::ostream& out, VillageBot* bot) {
  Scene& scene = session.GetScene();
  // Held as a Ref so the callback can tell when the Game has gone during the run.
  Ref<Game> game(scene.FindFirst<Game>());
  if (!game) {
    out << "soak: the scene has no Game, so it cannot count days\n";
    return 2;
  }
  const int firstDay = game->CurrentDay;
  SoakWatch watch(scene, options);
  watch.Start(firstDay);
  char line[256];
  std::snprintf(line, sizeof line, "%5s %9s %8s %8s %8s %8s %6s %6s %6s %6s %9s\n", "day", "game s", "RSS MiB",
                "objects", "citizens", "warriors", "trees", "asleep", "stuck", "nan", "money");
  out << line;
  double lastDawn = scene.Time().time;
  int status = 0;
  HeadlessHost host(session, options.frameDt);
  host.SetAfterFrame([&] {
    if (!game) {
      out << "soak: the scene's Game is gone, so days cannot be counted\n";
      status = 2;
      host.EndRun(false);
      return;
    }
    if (watch.Frame(*game)) {
      lastDawn = scene.Time().time;
      // Frame returns true only after storing a sample, so the last one is this dawn's.
      const DaySample& s = watch.Samples().back();
      // The final dawn gets a line even off the rhythm: from day 1 with reportEvery 10 and 25
      // days, lines appear at days 11, 21 and 26.
      if ((s.day - firstDay) % options.reportEvery == 0 || s.day - firstDay == options.days) {
        const Player* player = scene.FindFirst<Player>();
        std::snprintf(line, sizeof line, "%5d %9.0f %8.1f %8ld %8ld %8ld %6ld %6d %6d %6d %9d\n", s.day,
                      scene.Time().time, s.rssKiB / 1024.0, s.counts.at("scene objects"), s.citizens, s.warriors,
                      s.trees, s.asleepByDay, s.stuck, s.nonFinite, player ? player->Money : 0);
        out << line << std::flush;
      }
    } else if (scene.Time().time - lastDawn > 3600) {
      // lastDawn is renewed at each dawn, so this catches a game whose days have stopped, which
      // would never reach a limit given in days.
      out << "soak: no dawn in an hour of game time after day " << game->CurrentDay << "\n";
      status = 2;
      host.EndRun(false);
    }
  });
  // Ends with the quit callbacks, as a player's run does.
  (void)host.Run(nullptr, {std::nullopt, options.days}, bot);
  if (status != 0) return status;

  // The verdict.
  const auto& samples = watch.Samples();
  std::vector<std::string> problems;
  int asleep = 0, stuck = 0, nonFinite = 0;
  // Sleepers add up over days: two citizens asleep at the end of three days make 6.
  for (const DaySample& s : samples) asleep += s.asleepByDay, stuck += s.stuck, nonFinite += s.nonFinite;
  if (asleep) problems.push_back(std::to_string(asleep) + " citizen-days asleep at the end of a day");
  if (stuck) problems.push_back(std::to_string(stuck) + " citizens stuck by day");
  if (nonFinite) problems.push_back(std::to_string(nonFinite) + " non-finite positions");
  // Counts: from a tenth of the run on (the village settles first), one that
  // never falls and ends higher only grows. A short run says too little.
  constexpr size_t kEnoughDays = 10;
  // More than ten samples means the one taken before the run and at least ten dawns.
  const bool longEnough = samples.size() > kEnoughDays;
  // With 101 samples the judging starts at index 10. A short run of 6 samples gives max(1, 0) - 1
  // = 0, so its figures cover the whole run.
  const size_t from = std::max<size_t>(1, samples.size() / 10) - (longEnough ? 0 : 1);
  out << "counts (dawn of day " << samples[from].day << " -> day " << samples.back().day << "):";
  for (const auto& [name, first] : samples[from].counts) {
    bool neverFalls = true;
    for (size_t i = from + 1; i < samples.size(); ++i) {
      if (samples[i].counts.at(name) < samples[i - 1].counts.at(name)) neverFalls = false;
    }
    const long last = samples.back().counts.at(name);
    out << " " << name << " " << first << " -> " << last << ";";
    // 50, 50, 53 is reported and 50, 49, 53 is not: a single fall clears the count.
    if (longEnough && neverFalls && last > first) problems.push_back(name + " only grow (" + std::to_string(first) + " -> " + std::to_string(last) + ")");
  }
  out << "\n";
  std::vector<std::pair<double, double>> rss;
  for (size_t i = from; i < samples.size(); ++i) rss.emplace_back(samples[i].day, samples[i].rssKiB / 1024.0);
  const double slope = Slope(rss);
  long peak = 0;
  for (const DaySample& s : samples) peak = std::max(peak, s.rssKiB);
  std::snprintf(line, sizeof line, "memory: RSS %.1f MiB at day %d, %.1f MiB at day %d, peak %.1f MiB, trend %+.3f MiB a day\n",
                samples[from].rssKiB / 1024.0, samples[from].day, samples.back().rssKiB / 1024.0, samples.back().day,
                peak / 1024.0, slope);
  out << line;
  // A tenth of a MiB a day is 10 MiB over 100 days: allocator noise is far below.
  if (longEnough && slope > 0.1) problems.push_back("memory grows " + std::to_string(slope) + " MiB a day");
  if (!longEnough) out << "(growth is judged from " << kEnoughDays << " days on)\n";
  for (const std::string& n : watch.Notes()) out << "  " << n << "\n";
  if (problems.empty()) {
    out << "soak: " << options.days << " days, nothing found\n";
    return 0;
  }
  out << "soak: " << options.days << " days, found:";
  for (const std::string& p : problems) out << "\n  " << p;
  out << "\n";
  return 1;
}

}  // namespace hg
