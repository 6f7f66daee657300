// Strict packing: every two symbols of a subgroup at least D apart, checked against the
// place-by-place reference and directly on the points returned.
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

#include "core/chart/packing.h"
#include "tests/support/place_by_place_strict_packing.h"

namespace pellmark {
namespace {

using test::PackPlaceByPlaceStrict;

using TMapping = std::function<double(double)>;

// Default chart: range -80..80 on a plot 760 high below a margin of 20.
double ChartY(double v) { return (80 - v) * 4.75 + 20; }
// Default symbol: size 9, line width 3, gap 0.8.
const double kDefaultD2 = std::pow((3.0 / 2 + 9) * 0.8, 2);

// Every two points with a finite y keep a squared distance of at least d2, computed in double
// from the single-precision points. Pairs are found through a grid of cells D wide (a little
// more, against rounding), so that large swarms are checked in n log n.
testing::AssertionResult KeepsMinimalDistance(const TPointFs& p, double d2) {
  if (!(d2 > 0)) return testing::AssertionSuccess();
  const double cell = std::sqrt(d2) * (1 + 1e-7);
  struct TCell {
    int64_t Cx, Cy;
    size_t Index;
    bool operator<(const TCell& o) const {
      return Cx != o.Cx ? Cx < o.Cx : Cy != o.Cy ? Cy < o.Cy : Index < o.Index;
    }
  };
  std::vector<TCell> cells;
  for (size_t i = 0; i < p.size(); ++i)
    if (std::isfinite(p[i].Y))
      cells.push_back({static_cast<int64_t>(std::floor(p[i].X / cell)),
                       static_cast<int64_t>(std::floor(p[i].Y / cell)), i});
  std::sort(cells.begin(), cells.end());
  for (const TCell& c : cells)
    for (int64_t ox = -1; ox <= 1; ++ox)
      for (int64_t oy = -1; oy <= 1; ++oy) {
        auto it = std::lower_bound(cells.begin(), cells.end(), TCell{c.Cx + ox, c.Cy + oy, 0});
        for (; it != cells.end() && it->Cx == c.Cx + ox && it->Cy == c.Cy + oy; ++it) {
          if (it->Index <= c.Index) continue;
          const TPointF a = p[c.Index], b = p[it->Index];
          const double dx = static_cast<double>(a.X) - b.X, dy = static_cast<double>(a.Y) - b.Y;
          if (dx * dx + dy * dy < d2)
            return testing::AssertionFailure()
                   << "points " << c.Index << " (" << a.X << ", " << a.Y << ") and " << it->Index
                   << " (" << b.X << ", " << b.Y << ") are " << std::sqrt(dx * dx + dy * dy)
                   << " apart, less than " << std::sqrt(d2);
        }
      }
  return testing::AssertionSuccess();
}

TEST(PackStrictTest, KnownLayouts) {
  // Whole-number y one unit per value, so distances can hit D exactly.
  const TMapping plain = [](double v) { return 400 - v; };
  const TMapping holeAt2 = [](double v) {
    return v == 2 ? std::numeric_limits<double>::quiet_NaN() : 400 - v;
  };
  const TMapping infiniteAt2 = [](double v) {
    return v == 2 ? std::numeric_limits<double>::infinity() : 400 - v;
  };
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
      // As in the cluster packing: 9 is the first free place, centring halves it.
      {"two equal", {3, 3}, kDefaultD2, ChartY, {-4.5f, 4.5f}},
      {"three equal", {3, 3, 3}, kDefaultD2, ChartY, {0, 9, -9}},
      {"vertical distance D", {0, 5}, 25, plain, {0, 0}},
      {"distance exactly D", {0, 3}, 25, plain, {-2, 2}},
      // The cluster packing gives -3.5, 3.5, -3.5, 3.5 here: the second and fourth points come
      // 6 apart. Strictly, the third point is checked against the first two as well.
      {"clusters kept apart", {0.5, 3, 8.5, 9}, 49, plain, {0, 7, 0, -7}},
      // A gap of exactly D ends a cluster: two pairs, each centred on its own.
      {"gap of D splits", {0, 0, 7, 7}, 49, plain, {-3.5f, 3.5f, -3.5f, 3.5f}},
      // A gap just below D keeps one cluster: places 0, 7, 3, -4, centred by their mean 1.5.
      {"gap below D joins", {0, 0, 6.5, 6.5}, 49, plain, {-1.5f, 5.5f, 1.5f, -5.5f}},
      {"no distance", {1, 1, 1}, 0, plain, {0, 0, 0}},
      // A point without a finite y is not placed and blocks nothing.
      {"undefined y", {1, 2, 3}, 49, holeAt2, {-3.5f, 0, 3.5f}},
      {"infinite y", {1, 2, 3}, 49, infiniteAt2, {-3.5f, 0, 3.5f}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (TPackMethod method : {TPackMethod::WalkRuns, TPackMethod::Columns}) {
      const TPointFs p = PackSymbols(c.Values, c.D2, c.ToY, TPackMode::Strict, method);
      ASSERT_EQ(p.size(), c.X.size());
      for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].X, c.X[i]) << "point " << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(p[i].Y),
                  std::bit_cast<uint32_t>(static_cast<float>(c.ToY(c.Values[i]))))
            << "point " << i;
      }
      EXPECT_TRUE(KeepsMinimalDistance(p, c.D2));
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
// Runs of equal values, each a random step above the last.
std::vector<double> Runs(std::mt19937& rng, size_t n, size_t longest, double maxStep) {
  std::vector<double> v;
  double x = Uniform(rng, -40, 40);
  while (v.size() < n) {
    v.insert(v.end(), Count(rng, 1, longest), x);
    x += Uniform(rng, 0, maxStep);
  }
  return v;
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
    // Where the cluster packing lets neighbouring clusters overlap: small clumps of equal
    // values whose gaps lie just below, at and just above D.
    {"clumps near D apart", 400,
     [](std::mt19937& rng) {
       const double d = Uniform(rng, 2, 15);
       const double gaps[] = {d, d * (1 - 1e-9), d * (1 + 1e-9), d * 0.5, d * 0.99, d * 1.5};
       std::vector<double> v;
       double y = 0;
       const size_t clumps = Count(rng, 1, 12);
       for (size_t c = 0; c < clumps; ++c) {
         v.insert(v.end(), Count(rng, 1, 5), y);
         y += gaps[rng() % 6];
       }
       return TInput{v, d * d, [](double x) { return 600 - x; }};
     }},
    // Whole-number y and D^2: many distances and gaps land exactly on D.
    {"distances exactly D", 400,
     [](std::mt19937& rng) {
       std::vector<double> v(Count(rng, 2, 80));
       for (double& x : v) x = static_cast<double>(rng() % 60);
       const double d2[] = {1, 2, 25, 50, 65, 100, 169};
       return TInput{Sorted(v), d2[rng() % 7], [](double x) { return 500 - x; }};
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
    // y closer than float precision: different values share a single-precision y.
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
    {"y rising with the value", 300,
     [](std::mt19937& rng) {
       const double scale = Uniform(rng, 0.5, 8);
       return TInput{NormalValues(rng, Count(rng, 2, 120), 0, 20), SymbolD2(rng),
                     [=](double x) { return x * scale - 100; }};
     }},
    // Not what the layout passes: clusters then end only where all before lie on one side.
    {"y turning back", 200,
     [](std::mt19937& rng) {
       const double scale = Uniform(rng, 0.5, 8);
       return TInput{NormalValues(rng, Count(rng, 2, 120), 0, 20), SymbolD2(rng),
                     [=](double x) { return std::abs(x) * scale; }};
     }},
    {"undefined or infinite y", 200,
     [](std::mt19937& rng) {
       const double cut = Uniform(rng, -20, 20);
       const double hole = rng() % 2 ? std::numeric_limits<double>::quiet_NaN()
                                     : std::numeric_limits<double>::infinity();
       return TInput{NormalValues(rng, Count(rng, 2, 100), 0, 20), SymbolD2(rng),
                     [=](double x) { return x > cut ? hole : ChartY(x); }};
     }},
    {"no or negative distance", 50,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 0, 50), 0, 1, 0.1), -Uniform(rng, 0, 10), ChartY};
     }},
    {"long sparse runs", 12,
     [](std::mt19937& rng) {
       std::vector<double> v(Count(rng, 300, 1000));
       for (double& x : v) x = Uniform(rng, -80, 80);
       return TInput{Sorted(v), std::pow(Uniform(rng, 1, 6), 2), ChartY};
     }},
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
    {"sorted runs", 25,
     [](std::mt19937& rng) {
       return TInput{Runs(rng, Count(rng, 50, 250), 60, 1.5), SymbolD2(rng), ChartY};
     }},
    {"reverse-sorted runs", 25,
     [](std::mt19937& rng) {
       const double scale = Uniform(rng, 0.5, 8);
       return TInput{Runs(rng, Count(rng, 50, 250), 60, 1.5), SymbolD2(rng),
                     [=](double y) { return y * scale + 400; }};
     }},
    // Sparse runs: many clusters, each ending at a gap of D or more.
    {"sparse runs", 60,
     [](std::mt19937& rng) {
       return TInput{Runs(rng, Count(rng, 20, 200), 6, 8), SymbolD2(rng), ChartY};
     }},
    {"very huge distance", 60,
     [](std::mt19937& rng) {
       return TInput{NormalValues(rng, Count(rng, 2, 12), 0, 20, rng() % 2 ? 1 : 0),
                     std::pow(10.0, Uniform(rng, 4, 6.5)), ChartY};
     }},
};

void PrintTo(const TFamily& family, std::ostream* os) { *os << family.Name; }

class PackStrictMatchesReference : public testing::TestWithParam<TFamily> {};

TEST_P(PackStrictMatchesReference, PointForPointAndNeverCloserThanD) {
  const TFamily& family = GetParam();
  for (TPackMethod method : {TPackMethod::WalkRuns, TPackMethod::Columns}) {
    SCOPED_TRACE(method == TPackMethod::WalkRuns ? "walking runs" : "counting columns");
    std::mt19937 rng(20240611);
    for (int c = 0; c < family.Cases; ++c) {
      const TInput in = family.Make(rng);
      const TPointFs fast = PackSymbols(in.Values, in.D2, in.ToY, TPackMode::Strict, method);
      const TPointFs slow = PackPlaceByPlaceStrict(in.Values, in.D2, in.ToY);
      ASSERT_EQ(fast.size(), slow.size());
      for (size_t i = 0; i < fast.size(); ++i) {
        // Bits, not values: NaN y and the sign of zero must match too.
        ASSERT_EQ(std::bit_cast<uint32_t>(fast[i].X), std::bit_cast<uint32_t>(slow[i].X))
            << "case " << c << " point " << i << " of " << fast.size() << ": " << fast[i].X
            << " instead of " << slow[i].X;
        ASSERT_EQ(std::bit_cast<uint32_t>(fast[i].Y), std::bit_cast<uint32_t>(slow[i].Y))
            << "case " << c << " point " << i;
      }
      ASSERT_TRUE(KeepsMinimalDistance(fast, in.D2)) << "case " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, PackStrictMatchesReference, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<TFamily>& family) {
                           std::string name = family.param.Name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Too large for the reference: the guarantee is checked on the points alone.
TEST(PackStrictTest, NeverCloserThanDOnLargeSwarms) {
  std::mt19937 rng(7);
  std::vector<double> threeDecimals(100000);
  for (double& v : threeDecimals) v = static_cast<double>(rng() % 1000) / 1000.0;
  std::sort(threeDecimals.begin(), threeDecimals.end());
  const TMapping unitFrame = [](double v) { return (1 - v) * 760 + 20; };
  struct TCase {
    const char* Name;
    std::vector<double> Values;
    TMapping ToY;
  };
  const TCase cases[] = {
      {"equal", std::vector<double>(50000, 1.5), ChartY},
      {"normal", NormalValues(rng, 50000, 0, 20), ChartY},
      {"three decimals", threeDecimals, unitFrame},
      {"coarse grid", NormalValues(rng, 50000, 0, 20, 5), ChartY},
  };
  for (const TCase& c : cases)
    for (double gap : {0.8, 1.0, 1.7}) {
      SCOPED_TRACE(testing::Message() << c.Name << ", gap " << gap);
      const double d = (3.0 / 2 + 9) * gap;
      const TPointFs p = PackSymbols(c.Values, d * d, c.ToY, TPackMode::Strict);
      ASSERT_EQ(p.size(), c.Values.size());
      EXPECT_TRUE(KeepsMinimalDistance(p, d * d));
    }
}

// The cluster packing is reached unchanged through the mode.
TEST(PackStrictTest, ClustersModeIsTheClusterPacking) {
  std::mt19937 rng(99);
  for (const TFamily& family : kFamilies) {
    SCOPED_TRACE(family.Name);
    for (int c = 0; c < 10; ++c) {
      const TInput in = family.Make(rng);
      const TPointFs a = PackSymbols(in.Values, in.D2, in.ToY);
      const TPointFs b = PackSymbols(in.Values, in.D2, in.ToY, TPackMode::Clusters);
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(a[i].X), std::bit_cast<uint32_t>(b[i].X));
        ASSERT_EQ(std::bit_cast<uint32_t>(a[i].Y), std::bit_cast<uint32_t>(b[i].Y));
      }
    }
  }
}

}  // namespace
}  // namespace pellmark
