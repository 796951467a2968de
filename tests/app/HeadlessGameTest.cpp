// The real binary, as players' tools and CI use it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "AppTestSupport.h"
#include "platform/scene/JsonValue.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

// The single quotes keep a path with spaces in one argument, so the path must not hold a single
// quote itself. Tests that compare runs give each its own directory, because a save left there
// would be loaded by the next run.
std::string DataDirArg(const TempDir& d) { return "--data-dir '" + d.Path().string() + "'"; }

// A new village starts on day 1 and each dawn adds one, so two days end on day 3. The second
// process reads the same data directory, which proves that the save outlived the first.
TEST(HeadlessGame, TwoDaysSaveDayThreeInTheExactFormat) {
  TempDir data;
  auto run = RunGame("--headless --days 2 --set Game.dailyTime=10 --state-out - " + DataDirArg(data));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"day\": 3"), std::string::npos) << run.out;

  auto save = RunGame("--print-save " + DataDirArg(data));
  ASSERT_EQ(save.status, 0) << save.err;
  // Members in the stored order, no whitespace, the day after two dawns.
  std::regex format(R"(\{"HouseDatas":\[(\{"Id":"[^"]*","Level":-?\d+,"WasBuilt":(true|false)\},?)*\],)"
                    R"("Money":-?\d+,"Wood":-?\d+,"CurrentDay":3,"FirstStart":(true|false)\}\n)");
  // regex_match must cover the whole output, so an extra line on stdout or a missing final newline
  // fails too. The house list may be empty.
  EXPECT_TRUE(std::regex_match(save.out, format)) << save.out;
}

TEST(HeadlessGame, SameSeedAndScriptGiveIdenticalStateDumps) {
  TempDir dir;
  // The script mixes a wait in seconds, a count of frames and a changed time scale, so the
  // comparison covers each of these ways of moving time on.
  std::string script = dir.Write("s.txt", "wait 12.5\nframes 7\ntimescale 0.5\nwait 3\n");
  std::string a, b;
  // Looping over pointers lets one body fill both strings. The data directory is made anew inside
  // the loop, since the second run would otherwise continue from the first one's save.
  for (std::string* dump : {&a, &b}) {
    TempDir data;
    auto run = RunGame("--headless --seed 42 --script '" + script + "' " + DataDirArg(data));
    ASSERT_EQ(run.status, 0) << run.err;
    *dump = run.out;
  }
  // Without this check two runs that printed nothing would count as identical.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

// The exit status separates the outcomes: 0 when every expectation holds, 1 when one fails or
// names a field the state lacks, 2 when the script itself is malformed or has a value out of
// range.
TEST(HeadlessGame, ScriptExpectations) {
  struct Case {
    const char* script;
    int status;
    const char* message;
  };
  // A # inside quotes belongs to the value, while one after them starts a comment that the message
  // leaves out. Bytes are counted from 1: the text up to and including the opening quote takes 17,
  // so the bad byte is number 18.
  const Case cases[] = {
      {"expect day == 1\nexpect phase == \"day\"\nexpect wood >= 10\n", 0, ""},
      {"wait 1\nexpect money == 11\n", 1, "expect money == 11 failed: it is 10"},
      {"expect houses.Nowhere == 1\n", 1, "the state has no field houses.Nowhere"},
      {"jump 3\n", 2, "s.txt:1: unknown command jump"},
      {"wait -1\n", 2, "wait needs one number of 0 or more"},
      {"resize 720\n", 2, "resize needs a WIDTH and a HEIGHT between 64 and 16384"},
      {"timescale 1e30\nwait 1\n", 2, "s.txt:1: timescale needs a number from 0 to 100"},
      {"wait 1e30\n", 2, "s.txt:1: wait needs a number of at most 1000000000"},
      {"expect phase == \"#day\" # a comment\n", 1, "expect phase == \"#day\" failed: it is \"day\""},
      {"wait 1\nexpect phase == \"\xff\"\n", 2, "s.txt:2: byte 18 is not UTF-8 text: expect phase == \"\\xFF\""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string script = dir.Write("s.txt", c.script);
    auto run = RunGame("--headless --script '" + script + "' " + DataDirArg(dir));
    EXPECT_EQ(run.status, c.status) << c.script << run.err;
    // An empty message is found in any text, so the passing case is checked by its status alone.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.err;
  }
}

// Both commands end the run with status 0, so only the data directory can tell them apart. The
// second process looks there for a save.
TEST(HeadlessGame, QuitSavesAndAbortDoesNot) {
  for (bool abort : {false, true}) {
    TempDir data;
    std::string script = data.Write("s.txt", abort ? "wait 1\nabort\n" : "wait 1\nquit\n");
    auto run = RunGame("--headless --script '" + script + "' " + DataDirArg(data));
    ASSERT_EQ(run.status, 0) << run.err;
    auto save = RunGame("--print-save " + DataDirArg(data));
    // Status 1 from --print-save is how a directory without a save shows.
    EXPECT_EQ(save.status, abort ? 1 : 0) << save.out << save.err;
  }
}

TEST(HeadlessGame, BadContentAndOverridesStopWithAClearMessage) {
  struct Case {
    const char* scene;     // empty: the shipped scene
    const char* override;  // empty: none
    const char* message;
  };
  // The first five cases break the scene and the last three an override. Each message must carry
  // the JSON path or the name at fault, so that a content author can find the spot.
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "", "/objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects":[{"name":"G","components":[{"type":"Game","dailyTme":3}]}]})", "", "/objects/0/components/0/dailyTme: unknown member"},
      {R"({"objects":[{"name":"G","components":[{"type":"Game","dailyTime":"long"}]}]})", "", "/objects/0/components/0/dailyTime: expected a number"},
      {R"({"objects":[{"name":"U","components":[{"type":"UIManager","woodCount":"Missing"}]}]})", "", "/objects/0/components/0/woodCount: no object \"Missing\""},
      {R"({"objects":[)", "", "not valid JSON"},
      {"", "Game.dailyTime=fast", "--set Game.dailyTime=fast: /dailyTime: expected a number"},
      {"", "Nobody.x=1", "no tuning record or component named \"Nobody\""},
      {"", "PlayerData.Gold=5", "/Gold: unknown member"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The one-second limit ends the run even if the bad content is accepted, so such a failure
    // shows as a wrong status and not as a hang.
    std::string args = "--headless --seconds 1 " + DataDirArg(dir);
    if (*c.scene) args += " --scene '" + dir.Write("bad.json", c.scene) + "'";
    if (*c.override) args += std::string(" --set '") + c.override + "'";
    auto run = RunGame(args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    if (*c.scene) {
      EXPECT_NE(run.err.find("bad.json"), std::string::npos) << run.err;
    }
  }
}

// Files no parser or builder could hold stop the game with exit 2 and a
// message naming the file, the JSON path and the problem: never an abort or a
// stack overflow.
TEST(HeadlessGame, HostileContentStopsWithExit2AndThePath) {
  // Each of the 14000 levels opens an object and an array, and the second loop closes them all.
  // The text is therefore well-formed JSON, and its depth is the only thing to reject.
  std::string deep;
  for (int i = 0; i < 14000; ++i) deep += R"({"name":"a","children":[)";
  for (int i = 0; i < 14000; ++i) deep += "]}";
  struct Case {
    std::string scene;  // empty: the shipped scene
    std::string args;
    std::string message;
  };
  // Args are pasted into the command line unquoted, which lets the shell run the printf case:
  // octal 377 becomes one raw byte, shown as \xFF. It follows the 15 characters of
  // "Game.dailyTime=", hence byte 16. The number 1e400 is beyond the largest double, about
  // 1.8e308.
  const Case cases[] = {
      {R"({"objects":[{"name":"G","components":[{"type":"Game","dailyTime":1e400}]}]})", "",
       "bad.json: /objects/0/components/0/dailyTime: number 1e400 is out of range"},
      {R"({"objects":[)" + deep + "]}", "", "bad.json: /objects/0/children/0/children/0/children/0/...: nested deeper than"},
      // A spawn every frame would flood the scene with enemies.
      {R"({"objects":[{"name":"S","components":[{"type":"EnemySpawner","SpawnTimeDelay":0}]}]})", "",
       "bad.json: /objects/0/components/0/SpawnTimeDelay: must be at least 0.1 seconds, got 0"},
      {"", "--set EnemySpawner.SpawnTimeDelay=-1",
       "--set EnemySpawner.SpawnTimeDelay=-1: /SpawnTimeDelay: must be at least 0.1 seconds, got -1"},
      {"", "--set EnemySpawner.SpawnTimeDelay=1e-6", "/SpawnTimeDelay: must be at least 0.1 seconds, got 1e-06"},
      {"", "--set EnemySpawner.MaxEnemiesAlive=0", "/MaxEnemiesAlive: must be from 1 to 1000, got 0"},
      // A frame no fixed-step loop could catch up with.
      {"", "--frame-dt 1e9", "--frame-dt: the frame time must be a number from 0.0001 to 10, got 1e9"},
      {"", "--frame-dt nan", "--frame-dt: the frame time must be a number from 0.0001 to 10, got nan"},
      {"", "--set \"$(printf 'Game.dailyTime=\\377')\"", "--set Game.dailyTime=\\xFF: byte 16 is not UTF-8 text"},
      {"", "--set Game.dailyTime=1e400", "--set Game.dailyTime=1e400: the number 1e400 is out of range"},
      {"", "--set Game.dailyTime=1000000", "/dailyTime: must be at most 3600 seconds, got 1e+06"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string args = "--headless --seconds 1 " + DataDirArg(dir) + " " + c.args;
    if (!c.scene.empty()) args += " --scene '" + dir.Write("bad.json", c.scene) + "'";
    auto run = RunGame(args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // A value of any size is quoted short.
  TempDir dir;
  auto huge = RunGame("--headless --seconds 1 " + DataDirArg(dir) + " --set Game.dailyTime=" + std::string(100000, '7'));
  EXPECT_EQ(huge.status, 2);
  EXPECT_LT(huge.err.size(), 1000u) << huge.err.substr(0, 300);
}

// The saved day is the largest 32-bit int, so it cannot rise by two. The run must still end after
// two dawns, which means that they are counted apart from the day number.
TEST(HeadlessGame, DaysAreCountedEvenWhereTheDayNumberCanGrowNoMore) {
  TempDir data;
  {
    // The block closes the store before the game opens the same database. The writes are asserted,
    // since a lost one would let the game start afresh and blur the cause.
    auto store = PrefStore::Open((data.Path() / "prefs.sqlite").string());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store.Value().SetString("PlayerData", R"({"HouseDatas":[],"Money":0,"Wood":0,"CurrentDay":2147483647,"FirstStart":false})"));
    ASSERT_TRUE(store.Value().Flush());
  }
  auto run = RunGame("--headless --days 2 --set Game.dailyTime=5 --state-out - " + DataDirArg(data));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"day\": 2147483647"), std::string::npos) << run.out;
}

TEST(HeadlessGame, HelpAndVersion) {
  auto help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  auto version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("hearthguard"), std::string::npos);
  // Only a nonzero status is required here; the exact code is left open.
  auto bad = RunGame("--no-such-option");
  EXPECT_NE(bad.status, 0);
}

}  // namespace
}  // namespace hg::test

namespace hg::test {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(HeadlessGame, ATreeCitizensCannotReachIsAContentError) {
  // The shipped village with one more tree, far beyond the ground.
  JsonValue scene = JsonValue::parse(Slurp(AssetsDir() + "/scenes/village.json"));
  // A pointer into the scene, so that the new tree lands in the document dumped below and not in a
  // copy.
  JsonValue* forest = nullptr;
  for (auto& o : scene["objects"]) {
    if (o["name"] == "Forest") forest = &o;
  }
  ASSERT_NE(forest, nullptr);
  // This must be a copy: a reference would rename and move the village's own first tree, and
  // push_back could leave it dangling.
  JsonValue far = (*forest)["children"][0];
  far["name"] = "Tree.Far";
  far["position"] = {400, 0, 400};
  (*forest)["children"].push_back(far);
  TempDir dir;
  std::string file = dir.Write("far.json", scene.dump());
  auto run = RunGame("--headless --seconds 1 --data-dir '" + dir.Path().string() + "' --scene '" + file + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("far.json: tree \"Tree.Far\" cannot be reached from the main house"), std::string::npos)
      << run.err;
}

// The shipped village without its Game: days cannot be counted, so a run
// that waits for dawns stops at once with exit 2 instead of running forever,
// and the warning raised every frame reaches the console only a few times.
TEST(HeadlessGame, ASceneWithoutGameCannotCountDays) {
  JsonValue scene = JsonValue::parse(Slurp(AssetsDir() + "/scenes/village.json"));
  auto& objects = scene["objects"];
  // Erase returns the element after the removed one, so the iterator steps on only when nothing
  // was erased. Stepping in both cases would skip an object.
  for (auto it = objects.begin(); it != objects.end();) it = (*it)["name"] == "Game" ? objects.erase(it) : it + 1;
  TempDir dir;
  const std::string sceneArg = " --scene '" + dir.Write("nogame.json", scene.dump()) + "' " + DataDirArg(dir);
  // Plain --headless must fail in the same way, so its default limit is counted in days as well.
  for (const char* args : {"--headless --days 2", "--headless"}) {
    auto run = RunGame(args + sceneArg);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.err.find("the scene has no Game, so no days can be counted"), std::string::npos) << run.err;
  }
  // A limit in seconds needs no dawns, so the same scene runs to its end with status 0.
  auto run = RunGame("--headless --seconds 20" + sceneArg);
  EXPECT_EQ(run.status, 0) << run.err;
  size_t lines = 0;
  // Each search starts one character past the last hit, so every printed warning is counted once.
  for (size_t at = run.err.find("Can't find object of type: Game"); at != std::string::npos;
       at = run.err.find("Can't find object of type: Game", at + 1)) {
    ++lines;
  }
  EXPECT_GE(lines, 1u);
  EXPECT_LE(lines, 4u) << "once, then at 10, 100 and 1000 repeats:\n" << run.err;
  // Reaching 1000 repeats in 20 seconds takes at least 50 warnings a second. A shorter run or a
  // coarser frame step could miss this line.
  EXPECT_NE(run.err.find("(given 1000 times so far)"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace hg::test
