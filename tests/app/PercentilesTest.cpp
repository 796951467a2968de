// Percentiles across seeds, the day table's CSV and the first day a
// building reaches a level: the numbers the balance report is made of.
#include <gtest/gtest.h>

#include "app/BalanceReport.h"
#include "app/DayTable.h"
#include "app/Percentiles.h"

namespace hg::test {
namespace {

// Checks the arithmetic behind the balance report on tables small enough to work out by hand,
// without running the game. A DayTable is a list of column names with rows of numbers, one row a
// day. The tests follow it from percentiles of plain values, through percentiles across several
// runs and the CSV text, to the days on which a building reaches a level.
TEST(Percentiles, InterpolateBetweenTheNearestRanks) {
  struct Case {
    std::vector<double> values;
    double p;
    // The rank is p / 100 * (n - 1) in sorted order, counted from 0, and a fraction falls between
    // two neighbours. For 1 to 5 at p = 10 the rank is 0.4, which gives 1 + 0.4 * (2 - 1) = 1.4.
    double expected;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, 50, 2.5},       {{4, 1, 3, 2}, 50, 2.5},  // order does not matter
      {{1, 2, 3, 4, 5}, 10, 1.4},    {{1, 2, 3, 4, 5}, 90, 4.6},
      {{1, 2, 3, 4, 5}, 50, 3},      {{3, 1, 2}, 0, 1},
      {{3, 1, 2}, 100, 3},           {{7}, 10, 7},
      {{}, 50, 0},                   {{10, 20}, 150, 20},  // p clamped into 0..100
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Percentile(c.values, c.p), c.expected) << c.p;
}

TEST(Percentiles, TablesCombineRowByRowUpToTheShortestRun) {
  DayTable a{{"day", "wood"}, {{1, 10}, {2, 30}, {3, 50}}};
  DayTable b{{"day", "wood"}, {{1, 20}, {2, 10}}};
  DayTable c{{"day", "wood"}, {{1, 60}, {2, 20}, {3, 0}}};
  // Each cell is taken on its own: day 1 has wood 10, 20 and 60, day 2 has 30, 10 and 20, so both
  // medians are 20 though they come from different runs. Day 3 drops out because b ends at day 2.
  DayTable median = PercentileTable({a, b, c}, 50);
  EXPECT_EQ(median.columns, a.columns);
  EXPECT_EQ(median.rows, (std::vector<std::vector<double>>{{1, 20}, {2, 20}}));
  EXPECT_TRUE(PercentileTable({}, 50).rows.empty());
}

TEST(DayTableCsv, RoundTripsAndNamesTheBadCell) {
  DayTable t{{"day", "money", "rate"}, {{1, 25, 0.5}, {2, 1234567, 2}}};
  // 1234567 has to appear in full; a stream's default six digits would turn it into 1.23457e+06.
  EXPECT_EQ(t.ToCsv(), "day,money,rate\n1,25,0.5\n2,1234567,2\n");
  auto back = DayTable::FromCsv(t.ToCsv(), "t.csv");
  ASSERT_TRUE(back.Ok()) << back.Error();
  EXPECT_EQ(back.Value().columns, t.columns);
  EXPECT_EQ(back.Value().rows, t.rows);

  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "t.csv: no header line"},
      {"day,money\n1\n", "t.csv:2: 1 cells, the header has 2"},
      {"day,money\n1,lots\n", "t.csv:2: column money: \"lots\" is not a number"},
      {"day,,money\n", "t.csv:1: an empty column name"},
  };
  for (const Case& c : cases) {
    auto r = DayTable::FromCsv(c.text, "t.csv");
    ASSERT_FALSE(r.Ok()) << c.text;
    EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
  }
}

TEST(DayTableCsv, MilestonesAreTheFirstDayAtALevel) {
  // Two seeds: one has the sawmill at level 5 on day 3 and 10 never, the
  // other at 5 on day 2 and at 10 on day 3; the bank is never built.
  const std::vector<std::string> columns{"day", "money", "sawmill", "bank", "citizens_awake"};
  DayTable slow{columns, {{1, 0, 2, 0, 2}, {2, 0, 4, 0, 2}, {3, 0, 5, 0, 2}}};
  DayTable fast{columns, {{1, 0, 3, 0, 2}, {2, 0, 6, 0, 2}, {3, 0, 10, 0, 2}}};
  EXPECT_EQ(slow.FirstReaching("sawmill", 5), 3);
  EXPECT_EQ(slow.FirstReaching("sawmill", 10), -1);
  EXPECT_EQ(slow.FirstReaching("bank", 1), -1);
  EXPECT_EQ(slow.FirstReaching("farm", 1), -1);

  auto table = MilestoneTable({slow, fast}, {"seed 1", "seed 2"});
  EXPECT_EQ(table[0], (std::vector<std::string>{"building", "level", "seed 1", "seed 2", "median"}));
  auto row = [&](const std::string& building, const std::string& level) {
    for (const auto& r : table) {
      if (r[0] == building && r[1] == level) return r;
    }
    return std::vector<std::string>{};
  };
  EXPECT_EQ(row("sawmill", "5"), (std::vector<std::string>{"sawmill", "5", "3", "2", "2.5"}));
  EXPECT_EQ(row("sawmill", "10"), (std::vector<std::string>{"sawmill", "10", "-", "3", "-"}));
  EXPECT_EQ(row("bank", "5"), (std::vector<std::string>{"bank", "5", "-", "-", "-"}));

  // The page's table: one row per building, the runs' spread in each cell
  // as days some run had (never between a day and "not by the end").
  DayTable later{columns, {{1, 0, 1, 0, 2}, {2, 0, 1, 0, 2}, {3, 0, 2, 0, 2}}};
  auto page = FirstDayTable({slow, fast, later});
  EXPECT_EQ(page[0], (std::vector<std::string>{"building", "level 2", "level 5", "level 8", "level 10", "level 15",
                                               "level 20"}));
  EXPECT_EQ(page[1], (std::vector<std::string>{"sawmill", "1 / 1 / 3", "2 / 3 / -", "3 / - / -", "3 / - / -", "- / - / -",
                                               "- / - / -"}));
  EXPECT_EQ(page[2][2], "- / - / -");
  EXPECT_EQ(FirstDayTable({slow})[1][2], "3");
}

}  // namespace
}  // namespace hg::test
