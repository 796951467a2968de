// The balance report of the real binary: one CSV row per day with the
// report's columns, a page that opens offline, and seed batches.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "app/BalanceRecorder.h"
#include "app/DayTable.h"
#include "buildings/HouseKinds.h"

namespace hg::test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

DayTable ReadTable(const std::filesystem::path& path) {
  auto table = DayTable::FromCsv(ReadFile(path), path.string());
  EXPECT_TRUE(table.Ok()) << (table.Ok() ? "" : table.Error());
  return table.Ok() ? table.Value() : DayTable{};
}

/// The page fetches nothing and runs nothing: no web address, no script, no
/// reference to another file; its charts are inline SVG.
void ExpectSelfContainedPage(const std::string& html) {
  for (const char* outside : {"http:", "https:", "<script", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_NE(html.find("</html>"), std::string::npos);
}

const std::string kShortDays = "--headless --days 3 --set Game.dailyTime=15 ";

TEST(BalanceReport, OneRowPerDayWithTheReportsColumns) {
  TempDir dir;
  auto run = RunGame(kShortDays + "--bot greedy --report '" + dir.Path().string() + "' --data-dir '" +
                     (dir.Path() / "data").string() + "' --state-out /dev/null");
  ASSERT_EQ(run.status, 0) << run.err;
  DayTable t = ReadTable(dir.Path() / "days.csv");
  std::vector<HouseKind> shipped;
  for (const char* id : {"MainHouse", "Sawmill", "Smithy", "TowersHouse", "Bank"}) shipped.push_back(HouseKinds::Named(id));
  EXPECT_EQ(t.columns, BalanceRecorder::Columns(shipped));
  ASSERT_EQ(t.rows.size(), 3u);
  auto at = [&](size_t row, const char* column) { return t.rows[row][t.Column(column)]; };
  for (size_t r = 0; r < t.rows.size(); ++r) {
    SCOPED_TRACE("day " + std::to_string(r + 1));
    EXPECT_EQ(at(r, "day"), static_cast<double>(r + 1));
    // Every enemy of a night is killed or still standing when it ends.
    EXPECT_GT(at(r, "enemies_spawned"), 0);
    EXPECT_EQ(at(r, "enemies_spawned"),
              at(r, "killed_by_warriors") + at(r, "killed_by_cannonballs") + at(r, "alive_at_dawn"));
    EXPECT_GE(at(r, "money_from_kills"), at(r, "killed_by_warriors") + at(r, "killed_by_cannonballs"));
    EXPECT_GE(at(r, "citizens_total"), 2);
    EXPECT_LE(at(r, "citizens_awake"), at(r, "citizens_total"));
    EXPECT_LE(at(r, "warriors_awake"), at(r, "warriors_total"));
    EXPECT_NEAR(at(r, "play_minutes"), 0.5, 0.01);  // a 15 s day and its 15 s night, to the frame
    EXPECT_GT(at(r, "wood_from_citizens"), 0);
    EXPECT_GT(at(r, "enemy_level"), 0);
  }
  EXPECT_GT(at(0, "taps"), 0);
  EXPECT_GE(at(0, "upgrades"), 0);
  // The greedy player follows the tutorial: the bank stands after the first
  // day (0 in the row would mean not built) and the main house's upgrade
  // (30 s, started on the first day) has finished by the last.
  EXPECT_EQ(at(0, "bank"), 1);
  EXPECT_EQ(at(2, "main_house"), 2);
  const std::string page = ReadFile(dir.Path() / "report.html");
  ExpectSelfContainedPage(page);
  for (const char* chart : {"Enemy level against village level", "Minutes of play per upgrade",
                            "Wood income per day by source", "Money earned per day by source (log scale)"}) {
    EXPECT_NE(page.find(chart), std::string::npos) << chart;
  }
}

TEST(BalanceReport, ASeedBatchWritesEveryRunAndThePercentileLines) {
  TempDir dir;
  auto run = RunGame(kShortDays + "--bot idle --seeds 3-5 --report '" + dir.Path().string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (int seed : {3, 4, 5}) {
    EXPECT_EQ(ReadTable(dir.Path() / ("seed-" + std::to_string(seed)) / "days.csv").rows.size(), 3u) << seed;
  }
  // summary.csv: a "stat" column, then the day's columns; p10, median and
  // p90 lines of three rows each.
  std::string summary = ReadFile(dir.Path() / "summary.csv");
  std::istringstream lines(summary);
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header.rfind("stat,day,wood,money,", 0), 0u) << header;
  std::vector<std::string> stats;
  for (std::string line; std::getline(lines, line);) stats.push_back(line.substr(0, line.find(',')));
  EXPECT_EQ(stats, (std::vector<std::string>{"p10", "p10", "p10", "median", "median", "median", "p90", "p90", "p90"}));
  const std::string page = ReadFile(dir.Path() / "report.html");
  ExpectSelfContainedPage(page);
  // The first-day table gives the spread of the seeds in each cell.
  EXPECT_NE(page.find("<th>level 2</th><th>level 5</th><th>level 8</th><th>level 10</th><th>level 15</th>"
                      "<th>level 20</th>"),
            std::string::npos);
  // Nobody plays: no seed's main house reaches level 2.
  EXPECT_NE(page.find("<td>main_house</td><td>- / - / -</td>"), std::string::npos);
  EXPECT_NE(run.out.find("report: "), std::string::npos) << run.out;
}

TEST(BalanceReport, BadBotAndBatchOptionsStopWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--headless --bot lazy", "there is no bot called \"lazy\"; there are greedy, casual, idle"},
      {"--headless --bot-skip Smithy", "--bot-skip: needs --bot"},
      {"--headless --seconds 1 --bot greedy --bot-first Farm", "--bot-first: the village has no house kind \"Farm\""},
      {"--headless --bot greedy --bot-skip Smithy,,Bank", "--bot-skip: expected KIND,... with no empty names"},
      {"--headless --seconds 1 --bot greedy --bot-skip Smithy,Farm",
       "--bot-skip: the village has no house kind \"Farm\"; it has MainHouse, Sawmill, Smithy, TowersHouse, Bank"},
      {"--headless --seeds 1-3", "a batch needs --report DIR"},
      {"--seeds 5-1 --report /tmp", "--seeds: expected A-B"},
      {"--seeds 1-x --report /tmp", "--seeds: expected A-B"},
  };
  // A folder of its own: the runs that get past the command line must not
  // meet another test's game in the default data folder.
  TempDir data;
  for (const Case& c : cases) {
    auto run = RunGame(std::string(c.args) + " --data-dir '" + data.Path().string() + "'");
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
  }
}

}  // namespace
}  // namespace hg::test
