/*
 * Tests a cache of packed symbol positions used by chart layout, along with the ParallelFor
 * helper. The fixture parses four columns of 300 random values and draws them with a fake
 * measurer. Draw copies the context and attaches either a cache or none. Each test compares
 * elements drawn through the cache with those drawn afresh. It also reads the cache's PackCount
 * and SortCount to learn how often packing and sorting ran.
 */
#include "core/chart/pack_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/chart/layout.h"
#include "core/chart/parallel.h"
#include "core/chart/settings.h"
#include "tests/core/fake_measurer.h"

namespace pellmark {
namespace {

// Columns of normal values with two decimals, so that ties and close values abound.
std::string Columns(int columns, int rows, uint32_t seed) {
  // A fixed seed gives the same values on every run, so the expected counts stay stable.
  std::mt19937 rng(seed);
  std::normal_distribution<double> normal(10, 3);
  std::string text;
  // Appended piece by piece: "literal" + string trips a false -Wrestrict in GCC 12 at -O3.
  for (int c = 0; c < columns; ++c) {
    // A tab goes before every column but the first, and header names alternate A, B, A, B.
    text += c ? "\t" : "";
    text += c % 2 ? "B" : "A";
  }
  text += '\n';
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      char cell[32];
      // Adding c shifts each column's mean by its index, so columns differ, and printing two
      // decimals creates ties.
      std::snprintf(cell, sizeof cell, "%.2f", normal(rng) + c);
      text += c ? "\t" : "";
      text += cell;
    }
    text += '\n';
  }
  return text;
}

// Every field must be exactly equal, coordinates included, so a cached layout that drifts by any
// rounding fails here.
void ExpectSameElements(const TDrawElements& a, const TDrawElements& b) {
  ASSERT_EQ(a.Items.size(), b.Items.size());
  for (size_t i = 0; i < a.Items.size(); ++i) {
    const TDrawElement& x = a.Items[i];
    const TDrawElement& y = b.Items[i];
    ASSERT_TRUE(x.Kind == y.Kind && x.Index == y.Index && x.Text == y.Text && x.X1 == y.X1 &&
                x.Y1 == y.Y1 && x.X2 == y.X2 && x.Y2 == y.Y2)
        << "element " << i;
  }
}

class PackCacheTest : public ::testing::Test {
 protected:
  PackCacheTest() {
    base = WindowDefaultSettings();
    data.ParseText(Columns(4, 300, 7));
    ctx.Measurer = &measurer;
  }

  // Copying ctx lets each draw choose its own cache, or nullptr for a fresh layout, without
  // touching the fixture's context.
  TDrawElements Draw(const TPlotSettings& s, TPackCache* packs) {
    TLayoutContext c = ctx;
    c.Packs = packs;
    TDrawElements e;
    DataToDrawElements(data, s, e, c);
    return e;
  }

  test::FakeMeasurer measurer;
  TLayoutContext ctx;
  TPlotSettings base;
  TGroupDataSets data;
};

// Whether a change of one setting may reuse the packed positions; either way the chart drawn
// from the cache is the one drawn afresh.
TEST_F(PackCacheTest, ReusesPositionsOnlyWhenNoSymbolCanMove) {
  struct TCase {
    const char* Name;
    std::function<void(TPlotSettings&)> Change;
    // True when the second draw packs nothing new, leaving PackCount as it was.
    bool Reused;
  };
  const TCase cases[] = {
      {"symbol colour", [](TPlotSettings& s) { s.SubgroupStyles[0].Color = 0xFF123456; }, true},
      {"symbol shape",
       [](TPlotSettings& s) { s.SubgroupStyles[1].Symbol = TSymbolShape::ssDiamond; }, true},
      {"axis line width", [](TPlotSettings& s) { s.AxisLineWidth = 4; }, true},
      {"column", [](TPlotSettings& s) { s.ShowColumn = true; }, true},
      {"error bars", [](TPlotSettings& s) { s.ErrorBarType = TErrorBarType::ebSDAll; }, true},
      {"box plot with all points",
       [](TPlotSettings& s) { s.ErrorBarType = TErrorBarType::ebBoxMinMax; }, true},
      {"grid", [](TPlotSettings& s) { s.DrawGrid = !s.DrawGrid; }, true},
      {"background", [](TPlotSettings& s) { s.BackgroundColor = 0; }, true},
      {"font",
       [](TPlotSettings& s) {
         s.FontName = "Cambria";
         s.FontSize = 20;
       },
       true},
      {"width", [](TPlotSettings& s) { s.Width += 300; }, true},
      {"group and subgroup gaps",
       [](TPlotSettings& s) {
         s.GroupGap = 0.1f;
         s.SubgroupGap = 0.9f;
       },
       true},
      {"symbol size", [](TPlotSettings& s) { s.SubgroupStyles[0].Size += 1; }, false},
      {"symbol gap", [](TPlotSettings& s) { s.SymbolGap = 1.2f; }, false},
      {"symbol line width", [](TPlotSettings& s) { s.SymbolLineWidth = 1; }, false},
      {"height", [](TPlotSettings& s) { s.Height = 600; }, false},
      {"top of the range", [](TPlotSettings& s) { s.HighY += 5; }, false},
      {"box plot with outliers only",
       [](TPlotSettings& s) {
         s.ErrorBarType = TErrorBarType::ebBoxIQR;
         s.ShowAllPoints = false;
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPackCache packs;
    Draw(base, &packs);
    const int64_t before = packs.PackCount();
    // The first draw packs four times, once per parsed column.
    ASSERT_EQ(before, 4);
    TPlotSettings changed = base;
    c.Change(changed);
    const TDrawElements cached = Draw(changed, &packs);
    // An unchanged PackCount means the cached positions were reused, and that must agree with the
    // case's expectation.
    EXPECT_EQ(packs.PackCount() == before, c.Reused);
    ExpectSameElements(cached, Draw(changed, nullptr));
    // Sorting stays at four even when positions are packed again, so sorted values are reused
    // whenever the data is unchanged.
    EXPECT_EQ(packs.SortCount(), 4) << "values are sorted once";
  }
}

TEST_F(PackCacheTest, ChangedValuesArePackedAgainAndOnlyThose) {
  TPackCache packs;
  Draw(base, &packs);
  // Only subgroup 2 changes, so only its entry should be stale.
  data.Subgroups[2].Values[5] += 0.5;
  const TDrawElements cached = Draw(base, &packs);
  // One repack and one resort on top of the first four give 5 for each count.
  EXPECT_EQ(packs.PackCount(), 5);
  EXPECT_EQ(packs.SortCount(), 5);
  ExpectSameElements(cached, Draw(base, nullptr));

  // A new paste with fewer columns.
  data = TGroupDataSets();
  // The cache still holds entries from the four-column data, and a two-column draw through it must
  // still match a fresh draw.
  data.ParseText(Columns(2, 50, 8));
  ExpectSameElements(Draw(base, &packs), Draw(base, nullptr));
}

TEST_F(PackCacheTest, ParallelPackingDrawsWhatOneThreadDraws) {
  data = TGroupDataSets();
  // 6 columns by 6000 rows are drawn with no error bars and again with box plots.
  data.ParseText(Columns(6, 6000, 9));  // enough points to start threads
  for (TErrorBarType t : {TErrorBarType::ebNone, TErrorBarType::ebBoxIQR}) {
    TPlotSettings s = base;
    s.ErrorBarType = t;
    TLayoutContext one = ctx, many = ctx;
    one.PackThreads = 1;
    // Five threads against one must yield the same elements in the same order.
    many.PackThreads = 5;
    TDrawElements a, b;
    DataToDrawElements(data, s, a, one);
    DataToDrawElements(data, s, b, many);
    ExpectSameElements(a, b);
  }
}

TEST(ParallelForTest, EveryJobOnceAndTheFirstFailureRaised) {
  for (int threads : {1, 2, 7}) {
    std::vector<int> runs(100, 0);
    // Each index is incremented exactly once for 1, 2 and 7 threads alike.
    ParallelFor(runs.size(), threads, [&](size_t i) { ++runs[i]; });
    EXPECT_EQ(runs, std::vector<int>(100, 1)) << threads << " threads";
    // Job 20 throws, and the exception must leave ParallelFor as a runtime_error at every thread
    // count.
    EXPECT_THROW(ParallelFor(50, threads,
                             [](size_t i) {
                               if (i == 20) throw std::runtime_error("job failed");
                             }),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace pellmark
