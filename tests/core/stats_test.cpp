// Statistics over repeats and over all points, percentiles and the box-plot figures.
#include "core/data/stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/data/datasets.h"

using namespace pellmark;

namespace {

// Each inner list becomes one repeat, in order; Calc runs once after all values are in and before
// any statistic is read.
TSubgroupDataSets Subgroup(std::initializer_list<std::vector<double>> repeats) {
  TSubgroupDataSets s;
  for (const auto& r : repeats) {
    s.NewRepeat();
    for (double v : r) s.AddValue(v);
  }
  s.Calc();
  return s;
}

}  // namespace

TEST(Statistics, WorkedExample) {
  // The repeat means are 3 and 9, so MeanRepeats is 6, SDRepeats is sqrt((9+9)/1) = sqrt(18) and
  // SEMRepeats is 3. All points 1, 5, 9 give mean 5, SD sqrt(32/2) = 4 and SEM 4/sqrt(3).
  // Percentiles interpolate at p*(n-1), so 0.25 lands halfway from 1 to 5, giving 3.
  const auto s = Subgroup({{1, 5}, {9}});
  EXPECT_DOUBLE_EQ(s.MeanRepeats(), 6);
  EXPECT_NEAR(s.SDRepeats(), std::sqrt(18.0), 1e-12);
  EXPECT_DOUBLE_EQ(s.SEMRepeats(), 3);
  EXPECT_DOUBLE_EQ(s.MeanAll(), 5);
  EXPECT_DOUBLE_EQ(s.SDAll(), 4);
  EXPECT_NEAR(s.SEMAll(), std::sqrt(16.0 / 3), 1e-12);
  const auto sorted = s.SortedValues();
  EXPECT_EQ(sorted, (std::vector<double>{1, 5, 9}));
  EXPECT_DOUBLE_EQ(Percentile(sorted, 0.25), 3);
  EXPECT_DOUBLE_EQ(Percentile(sorted, 0.5), 5);
  EXPECT_DOUBLE_EQ(Percentile(sorted, 0.75), 7);
}

TEST(Statistics, CountsOfZeroAndOne) {
  // Empty input gives 0. Statistics that need two values give the -1 marker, whether there is one
  // value or one repeat. Three values in one repeat still give SDAll 1.
  const TSubgroupDataSets none = Subgroup({});
  const auto one = Subgroup({{4}});
  const auto oneRepeat = Subgroup({{1, 2, 3}});
  struct Row {
    const char* name;
    double got, want;
  } rows[] = {
      {"mean repeats, none", none.MeanRepeats(), 0},
      {"sd repeats, none", none.SDRepeats(), 0},
      {"sem all, none", none.SEMAll(), 0},
      {"mean all, one", one.MeanAll(), 4},
      {"sd all, one", one.SDAll(), -1},
      {"sem all, one", one.SEMAll(), -1},
      {"sd repeats, one", one.SDRepeats(), -1},
      {"sem repeats, 1 repeat", oneRepeat.SEMRepeats(), -1},
      {"sd all, 1 repeat", oneRepeat.SDAll(), 1},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
}

TEST(Statistics, EqualValuesNeverGiveNaN) {
  // 0.1 is not exactly representable: the variance term can round below zero.
  TSubgroupDataSets s;
  // Seven values are added before the first NewRepeat, and seven more after each of the three
  // NewRepeat calls.
  for (int i = 0; i < 7; ++i) s.AddValue(0.1);
  for (int r = 0; r < 3; ++r) {
    s.NewRepeat();
    for (int i = 0; i < 7; ++i) s.AddValue(0.1);
  }
  s.Calc();
  for (double v : {s.SDAll(), s.SEMAll(), s.SDRepeats(), s.SEMRepeats()}) {
    EXPECT_FALSE(std::isnan(v));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1e-6);
  }
}

TEST(Percentile, Rules) {
  const std::vector<double> four{1, 2, 3, 4};
  // With four values, 0.25*3 = 0.75 lands three quarters of the way from 1 to 2, giving 1.75; 2.5
  // and 3.25 follow the same way. A p outside 0..1 is clamped to the ends.
  EXPECT_DOUBLE_EQ(Percentile(four, 0.25), 1.75);
  EXPECT_DOUBLE_EQ(Percentile(four, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(Percentile(four, 0.75), 3.25);
  EXPECT_EQ(Percentile(four, 0), 1);
  EXPECT_EQ(Percentile(four, -1), 1);
  EXPECT_EQ(Percentile(four, 1), 4);
  EXPECT_EQ(Percentile(four, 7), 4);
  for (double p : {0.0, 0.3, 0.5, 1.0}) EXPECT_EQ(Percentile({42}, p), 42);
  try {
    Percentile({}, 0.5);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot calculate percentile of an empty data set.");
  }
}

TEST(SortAndFilter, StableAndInOrder) {
  EXPECT_EQ(SortValues({3, -1, 2, -1, 0}), (std::vector<double>{-1, -1, 0, 2, 3}));
  // 0.0 and -0.0 compare equal, so their sign bits reveal whether the sort is stable.
  const auto neg = SortValues({0.0, -0.0});
  EXPECT_FALSE(std::signbit(neg[0]));  // equal values keep their input order
  EXPECT_TRUE(std::signbit(neg[1]));
  EXPECT_EQ(FilterValues({5, 1, 7, 2}, [](double v) { return v > 1.5; }),
            (std::vector<double>{5, 7, 2}));
}

TEST(Statistics, MinMaxOverGroups) {
  TGroupDataSets d;
  d.ParseText("A\tB\n3\t-2\n\t\n9\t4\n");
  EXPECT_EQ(d.MinValue(), -2);
  EXPECT_EQ(d.MaxValue(), 9);
  EXPECT_EQ(d.Subgroups[0].MinValue(), 3);
  // An empty subgroup returns MaxDouble as its minimum and -MaxDouble as its maximum, start values
  // that any real value replaces.
  EXPECT_EQ(TSubgroupDataSets{}.MinValue(), MaxDouble);
  EXPECT_EQ(TSubgroupDataSets{}.MaxValue(), -MaxDouble);
}
