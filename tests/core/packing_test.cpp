#include "core/chart/packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/place_by_place_packing.h"

namespace pellmark {
namespace {

using test::PackPlaceByPlace;

using TMapping = std::function<double(double)>;

// Default chart: range -80..80 on a plot 760 high below a margin of 20.
double ChartY(double v) { return (80 - v) * 4.75 + 20; }
// Default symbol: size 9, line width 3, gap 0.8.
const double kDefaultD2 = std::pow((3.0 / 2 + 9) * 0.8, 2);

TEST(PackSymbolsTest, KnownLayouts) {
  // Whole-number y one unit per value, so distances can hit D exactly.
  const TMapping plain = [](double v) { return 400 - v; };
  struct TCase {
    const char* Name;
    std::vector<double> Values;
    double D2;
    TMapping ToY;
    std::vector<float> X;
  };
  const TCase cases[] = {
      {"no values", {}, kDefaultD2, ChartY, {}},
      {"one value", {3}, kDefaultD2, ChartY, {0}},
      // 1 to 8 are blocked on both sides, 9 is the first free place; centring halves it.
      {"two equal", {3, 3}, kDefaultD2, ChartY, {-4.5f, 4.5f}},
      // The third fails at +9 against the second and takes -9; the mean is already 0.
      {"three equal", {3, 3, 3}, kDefaultD2, ChartY, {0, 9, -9}},
      // y apart by exactly D: the second point starts a cluster of its own.
      {"vertical distance D", {0, 5}, 25, plain, {0, 0}},
      // 3 apart vertically: 4 across gives exactly D, which is allowed; 3 across is not.
      {"distance exactly D", {0, 3}, 25, plain, {-2, 2}},
      // The last point would touch the second (already centred to 3.5) at +7, but closed
      // clusters are never compared again.
      {"closed cluster ignored", {0.5, 3, 8.5, 9}, 49, plain, {-3.5f, 3.5f, -3.5f, 3.5f}},
      {"no distance", {1, 1, 1}, 0, plain, {0, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPointFs p = PackSymbols(c.Values, c.D2, c.ToY);
    ASSERT_EQ(p.size(), c.X.size());
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(p[i].X, c.X[i]) << "point " << i;
      EXPECT_EQ(p[i].Y, static_cast<float>(c.ToY(c.Values[i]))) << "point " << i;
    }
  }
}

// One family of random inputs, each case compared with the reference point for point.
struct TInput {
  std::vector<double> Values;
  double D2 = 0;
  TMapping ToY;
};

struct TFamily {
  const char* Name;
  int Cases;
  std::function<TInput(std::mt19937&)> Make;
};

// Box-Muller on mt19937 words so that the cases are the same with every standard library.
double Normal(std::mt19937& rng) {
  const double u1 = (static_cast<double>(rng()) + 0.5) / 4294967296.0;
  const double u2 = static_cast<double>(rng()) / 4294967296.0;
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}
double Uniform(std::mt19937& rng, double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(rng()) / 4294967296.0);
}
size_t Count(std::mt19937& rng, size_t lo, size_t hi) { return lo + rng() % (hi - lo + 1); }
double SymbolD2(std::mt19937& rng) {
  const double d = (Uniform(rng, 0.5, 4) / 2 + Uniform(rng, 2, 20)) * Uniform(rng, 0.3, 2);
  return d * d;
}
std::vector<double> Sorted(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v;
}
std::vector<double> NormalValues(std::mt19937& rng, size_t n, double mean, double sd,
                                 double round = 0) {
  std::vector<double> v(n);
  for (double& x : v) {
    x = mean + sd * Normal(rng);
    if (round > 0) x = std::round(x / round) * round;
  }
  return Sorted(v);
}
TMapping Frame(double lo, double hi, double height) {
  const double scale = (height - 40) / (hi - lo);
  return [=](double v) { return (hi - v) * scale + 20; };
}

const TFamily kFamilies[] = {
    {"all equal", 300,
     [](std::mt19937& rng) {
       return TInput{std::vector<double>(Count(rng, 0, 40), Uniform(rng, -50, 50)), SymbolD2(rng),
                     ChartY};
     }},
    {"two decimals with many ties", 400,
     [](std::mt19937& rng) {
       const double sd = Uniform(rng, 0.02, 0.5);
       return TInput{NormalValues(rng, Count(rng, 2, 100), 0, sd, 0.01), SymbolD2(rng),
                     Frame(-4 * sd, 4 * sd, Uniform(rng, 200, 1200))};
     }},
    {"dense normal", 200,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 40, 120), 0, Uniform(rng, 3, 20)), SymbolD2(rng),
                     ChartY};
     }},
    {"beyond the plot edges", 300,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 10, 200), Uniform(rng, -100, 100), 80),
                     SymbolD2(rng), ChartY};
     }},
    {"tiny distance", 300,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 2, 300), 0, 0.05, 0.001),
                     std::pow(10.0, Uniform(rng, -12, 0)), ChartY};
     }},
    // Far outside the plot a stored Y is a float several units coarse.
    {"far beyond the plot", 300,
     [](std::mt19937& rng) {
       const double centre = (rng() % 2 ? 1 : -1) * std::pow(10.0, Uniform(rng, 6, 8));
       return TInput{NormalValues(rng, Count(rng, 2, 100), centre, Uniform(rng, 1, 30)),
                     SymbolD2(rng), ChartY};
     }},
    // y closer than float precision: the stored Y of an earlier point can land just below a
    // later y, and only a tiny distance makes that matter.
    {"below float precision", 300,
     [](std::mt19937& rng) {
       std::vector<double> v(Count(rng, 2, 60));
       for (double& x : v) x = 400 + static_cast<double>(rng() % 200) * 1e-6;
       return TInput{Sorted(v), std::pow(10.0, Uniform(rng, -12, -8)),
                     [](double x) { return 800 - x; }};
     }},
    {"huge distance", 200,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 2, 20), 0, 20), Uniform(rng, 1e3, 1e4), ChartY};
     }},
    // Whole-number y and D^2: many distances land exactly on D.
    {"distances exactly D", 400,
     [](std::mt19937& rng) {
       std::vector<double> v(Count(rng, 2, 80));
       for (double& x : v) x = static_cast<double>(rng() % 40);
       const double d2[] = {1, 2, 25, 50, 65, 100, 169};
       return TInput{Sorted(v), d2[rng() % 7], [](double x) { return 500 - x; }};
     }},
    {"y rising with the value", 300,
     [](std::mt19937& rng) {
       const double scale = Uniform(rng, 0.5, 8);
       return TInput{NormalValues(rng, Count(rng, 2, 120), 0, 20), SymbolD2(rng),
                     [=](double x) { return x * scale - 100; }};
     }},
    // Not what the layout passes, but the packing must still be the same.
    {"y turning back", 200,
     [](std::mt19937& rng) {
       const double scale = Uniform(rng, 0.5, 8);
       return TInput{NormalValues(rng, Count(rng, 2, 120), 0, 20), SymbolD2(rng),
                     [=](double x) { return std::abs(x) * scale; }};
     }},
    {"undefined y", 200,
     [](std::mt19937& rng) {
       const double cut = Uniform(rng, -20, 20);
       return TInput{NormalValues(rng, Count(rng, 2, 100), 0, 20), SymbolD2(rng), [=](double x) {
                       return x > cut ? std::numeric_limits<double>::quiet_NaN() : ChartY(x);
                     }};
     }},
    {"no or negative distance", 50,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 0, 50), 0, 1, 0.1), -Uniform(rng, 0, 10), ChartY};
     }},
    // Long runs through the sliding neighbourhood, with clusters closing now and then.
    {"long sparse runs", 12,
     [](std::mt19937& rng) {
       std::vector<double> v(Count(rng, 300, 1000));
       for (double& x : v) x = Uniform(rng, -80, 80);
       return TInput{Sorted(v), std::pow(Uniform(rng, 1, 6), 2), ChartY};
     }},
    // Inputs that once made the packing slow: long runs of equal y, one cluster millions of
    // columns wide, symbols whose stored y lies ahead of the current one for a whole run.
    {"all equal, many", 2,
     [](std::mt19937& rng) {
       return TInput{std::vector<double>(Count(rng, 200, 260), Uniform(rng, -50, 50)),
                     SymbolD2(rng), ChartY};
     }},
    // Wider than one word of summary bits per level.
    {"all equal, wide symbols", 6,
     [](std::mt19937& rng) {
       const double d = Uniform(rng, 60, 150);
       return TInput{std::vector<double>(Count(rng, 60, 120), Uniform(rng, -50, 50)), d * d,
                     ChartY};
     }},
    {"two values alternating", 20,
     [](std::mt19937& rng) {
       const double a = Uniform(rng, -10, 10), b = a + Uniform(rng, 0, 3);
       std::vector<double> v(Count(rng, 20, 200));
       for (size_t i = 0; i < v.size(); ++i) v[i] = i % 2 ? a : b;
       return TInput{Sorted(v), SymbolD2(rng), ChartY};
     }},
    {"coarse grid", 60,
     [](std::mt19937& rng) {
       const double step = Uniform(rng, 0.05, 3);
       return TInput{NormalValues(rng, Count(rng, 50, 400), 0, Uniform(rng, 1, 10), step),
                     SymbolD2(rng), ChartY};
     }},
    // Runs of equal values of every length, with y falling or, reversed, rising.
    {"sorted runs", 25,
     [](std::mt19937& rng) {
       std::vector<double> v;
       const size_t n = Count(rng, 50, 250);
       double x = Uniform(rng, -40, 40);
       while (v.size() < n) {
         v.insert(v.end(), Count(rng, 1, 60), x);
         x += Uniform(rng, 0, 1.5);
       }
       return TInput{v, SymbolD2(rng), ChartY};
     }},
    {"reverse-sorted runs", 25,
     [](std::mt19937& rng) {
       std::vector<double> v;
       const size_t n = Count(rng, 50, 250);
       double x = Uniform(rng, -40, 40);
       while (v.size() < n) {
         v.insert(v.end(), Count(rng, 1, 60), x);
         x += Uniform(rng, 0, 1.5);
       }
       const double scale = Uniform(rng, 0.5, 8);
       return TInput{v, SymbolD2(rng), [=](double y) { return y * scale + 400; }};
     }},
    // Runs of y that differ below float precision, ahead of and behind their stored y.
    {"runs below float precision", 40,
     [](std::mt19937& rng) {
       std::vector<double> v;
       const size_t n = Count(rng, 50, 300);
       double x = 400;
       while (v.size() < n) {
         v.insert(v.end(), Count(rng, 1, 40), x);
         x += static_cast<double>(rng() % 50) * 1e-6;
       }
       return TInput{v, std::pow(10.0, Uniform(rng, -12, 2)), [](double y) { return 800 - y; }};
     }},
    {"very huge distance", 60,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 2, 12), 0, 20, rng() % 2 ? 1 : 0),
                     std::pow(10.0, Uniform(rng, 4, 6.5)), ChartY};
     }},
};

void PrintTo(const TFamily& family, std::ostream* os) { *os << family.Name; }

class PackSymbolsMatchesReference : public testing::TestWithParam<TFamily> {};

TEST_P(PackSymbolsMatchesReference, PointForPoint) {
  const TFamily& family = GetParam();
  for (TPackMethod method : {TPackMethod::WalkRuns, TPackMethod::Columns}) {
    SCOPED_TRACE(method == TPackMethod::WalkRuns ? "walking runs" : "counting columns");
    std::mt19937 rng(20240611);
    for (int c = 0; c < family.Cases; ++c) {
      const TInput in = family.Make(rng);
      const TPointFs fast = PackSymbols(in.Values, in.D2, in.ToY, method);
      const TPointFs slow = PackPlaceByPlace(in.Values, in.D2, in.ToY);
      ASSERT_EQ(fast.size(), slow.size());
      for (size_t i = 0; i < fast.size(); ++i) {
        // Bits, not values: NaN y and the sign of zero must match too.
        ASSERT_EQ(std::bit_cast<uint32_t>(fast[i].X), std::bit_cast<uint32_t>(slow[i].X))
            << "case " << c << " point " << i << " of " << fast.size() << ": " << fast[i].X
            << " instead of " << slow[i].X;
        ASSERT_EQ(std::bit_cast<uint32_t>(fast[i].Y), std::bit_cast<uint32_t>(slow[i].Y))
            << "case " << c << " point " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, PackSymbolsMatchesReference, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<TFamily>& family) {
                           std::string name = family.param.Name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(IsOutlierTest, OnlyStrictlyOutsideTheLimits) {
  const auto outlier = IsOutlier(2, 7);
  const struct {
    double Value;
    bool Expected;
  } cases[] = {{1.999, true}, {2, false}, {4, false}, {7, false}, {7.001, true}, {-1e300, true}};
  for (const auto& c : cases) EXPECT_EQ(outlier(c.Value), c.Expected) << c.Value;
}

}  // namespace
}  // namespace pellmark
