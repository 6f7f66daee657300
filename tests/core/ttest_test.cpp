#include "core/data/ttest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pellmark {
namespace {

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

testing::AssertionResult Close(double actual, double expected, double relative) {
  if (std::fabs(actual - expected) <= relative * std::fabs(expected))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " instead of " << expected;
}

enum TKind { Welch, Paired };

// Reference values from tests/support/ttest_reference.py: exact means and variances of the
// decimal inputs, t and df by the textbook formulas and p as the regularized incomplete beta
// function, all at 50 digits with mpmath (independent of Boost). R's t.test agrees to the
// digits it prints: its documented sleep example reads t = -1.8608, df = 17.776,
// p-value = 0.07939 (Welch) and t = -4.0621, df = 9, p-value = 0.002833 (paired).
TEST(TTestTest, AgreesWithReferenceValues) {
  struct TCase {
    const char* Name;
    TKind Kind;
    double T, DF, P;
  };
  const TCase cases[] = {
      {"sleep", Welch, -1.8608134674868531, 17.77647351617849, 0.079394140187358138},
      {"sleep", Paired, -4.0621276833820361, 9.0, 0.0028328901973842727},
      {"three repeats each", Welch, -3.120875656745213, 3.9593293867775317, 0.035993880539314531},
      {"three repeats each", Paired, -4.0588527583894583, 2.0, 0.055679388850962963},
      {"unequal counts and spreads", Welch, -2.7093562618658681, 2.4143884494617913,
       0.092728065569837637},
      {"far apart", Welch, 773.82207257224189, 2.9411764705882353, 6.674140226223563e-9},
      {"far apart", Paired, 576.77291892043614, 2.0, 3.0059954579476536e-6},
      {"one side constant", Welch, -0.82199493652678644, 2.0, 0.49748109237039396},
      {"one side constant", Paired, -0.82199493652678644, 2.0, 0.49748109237039396},
      {"large offset", Welch, -1.8708286933869707, 4.0, 0.13470193531896725},
      {"large offset", Paired, -7.0, 2.0, 0.019803941180393138},
      {"negative and tiny", Welch, -2.1213203435596426, 5.8378378378378378, 0.079419302627408166},
      {"negative and tiny", Paired, -1.5666989036012805, 3.0, 0.21516994256955015},
      // Equal means with a spread: t = 0 is a result, p = 1.
      {"equal means", Welch, 0.0, 2.9411764705882353, 1.0},
      {"equal means", Paired, 0.0, 2.0, 1.0},
  };
  const std::map<std::string, std::pair<std::string, std::string>> data = {
      {"sleep",
       {"0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0.0 2.0", "1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4"}},
      {"three repeats each", {"12.1 14.3 13.8", "16.2 17.9 15.4"}},
      {"unequal counts and spreads", {"1 2 3 4 5 6", "7 9 15"}},
      {"far apart", {"100.1 100.2 100.15", "50.3 50.1 50.2"}},
      {"one side constant", {"5 5 5", "4 6 7.5"}},
      {"large offset", {"1000001 1000002 1000004", "1000003 1000005 1000006"}},
      {"negative and tiny",
       {"-0.00012 -0.00015 -0.00011 -0.00014", "-0.00010 -0.00009 -0.00013 -0.00008"}},
      {"equal means", {"1 2 3", "0 2 4"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Name << (c.Kind == Welch ? ", Welch" : ", paired"));
    const auto& [a, b] = data.at(c.Name);
    const TTTestResult r =
        c.Kind == Welch ? WelchTTest(Numbers(a), Numbers(b)) : PairedTTest(Numbers(a), Numbers(b));
    ASSERT_EQ(r.Status, TTTestStatus::Ok);
    EXPECT_TRUE(c.T == 0 ? std::fabs(r.T) < 1e-15 : Close(r.T, c.T, 1e-12)) << "t " << r.T;
    EXPECT_TRUE(Close(r.DF, c.DF, 1e-12)) << "df";
    EXPECT_TRUE(Close(r.P, c.P, 1e-10)) << "p";
  }
}

// Where t is not defined, a status says why, and the numbers never suggest a difference.
TEST(TTestTest, OutcomesWithoutAResult) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    const char* Name;
    TKind Kind;
    std::vector<double> A, B;
    TTTestStatus Status;
  };
  const TCase cases[] = {
      {"no repeats", Welch, {}, {}, TTTestStatus::TooFewValues},
      {"one repeat on one side", Welch, {1}, {2, 3}, TTTestStatus::TooFewValues},
      {"one repeat on the other", Welch, {2, 3}, {1}, TTTestStatus::TooFewValues},
      {"one pair", Paired, {1}, {2}, TTTestStatus::TooFewValues},
      {"counts differ", Paired, {1, 2, 3}, {1, 2}, TTTestStatus::UnequalCounts},
      {"both sides constant", Welch, {2, 2}, {3, 3, 3}, TTTestStatus::NoVariance},
      {"identical constants", Welch, {4, 4}, {4, 4}, TTTestStatus::NoVariance},
      {"all zero", Welch, {0, 0}, {0, 0}, TTTestStatus::NoVariance},
      {"constant differences", Paired, {1, 2, 3}, {0, 1, 2}, TTTestStatus::NoVariance},
      {"no differences", Paired, {1, 2, 3}, {1, 2, 3}, TTTestStatus::NoVariance},
      // Identical repeat means that came out of different sums: a spread of rounding noise is
      // no difference.
      {"rounding noise", Welch, {0.1 + 0.2, 0.3}, {0.3, 0.3}, TTTestStatus::NoVariance},
      {"rounding noise, paired",
       Paired,
       {0.1 + 0.2, 0.3},
       {0.3, 0.1 + 0.2},
       TTTestStatus::NoVariance},
      {"infinite value", Welch, {inf, 1}, {2, 3}, TTTestStatus::NotFinite},
      {"not a number", Paired, {nan, 1}, {2, 3}, TTTestStatus::NotFinite},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTTestResult r = c.Kind == Welch ? WelchTTest(c.A, c.B) : PairedTTest(c.A, c.B);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_EQ(r.T, 0);
    EXPECT_EQ(r.DF, 0);
    EXPECT_EQ(r.P, 1);
  }
}

// Values near the ends of the double range still give a finite result where one exists.
TEST(TTestTest, ExtremeMagnitudes) {
  const TTTestResult huge = WelchTTest(std::vector<double>{1e300, 2e300, 3e300},
                                       std::vector<double>{4e300, 5e300, 7e300});
  ASSERT_EQ(huge.Status, TTTestStatus::Ok);
  const TTTestResult scaled =
      WelchTTest(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 7});
  EXPECT_TRUE(Close(huge.T, scaled.T, 1e-13));
  EXPECT_TRUE(Close(huge.DF, scaled.DF, 1e-13));
  EXPECT_TRUE(Close(huge.P, scaled.P, 1e-12));

  const TTTestResult tiny = WelchTTest(std::vector<double>{1e-300, 2e-300, 3e-300},
                                       std::vector<double>{4e-300, 5e-300, 7e-300});
  ASSERT_EQ(tiny.Status, TTTestStatus::Ok);
  EXPECT_TRUE(Close(tiny.T, scaled.T, 1e-13));
  EXPECT_TRUE(Close(tiny.DF, scaled.DF, 1e-13));

  // Means on both sides of zero whose difference lies beyond the double range.
  const TTTestResult across = WelchTTest(std::vector<double>{1e308, 1.5e308, 1.7e308},
                                         std::vector<double>{-1e308, -1.5e308, -1.7e308});
  const TTTestResult acrossScaled =
      WelchTTest(std::vector<double>{1, 1.5, 1.7}, std::vector<double>{-1, -1.5, -1.7});
  ASSERT_EQ(across.Status, TTTestStatus::Ok);
  EXPECT_TRUE(Close(across.T, acrossScaled.T, 1e-13));
  EXPECT_TRUE(Close(across.P, acrossScaled.P, 1e-12));

  // A difference so large that p is vanishingly small is still a result, printed "p < 0.001".
  const TTTestResult certain = WelchTTest(std::vector<double>{0, 1e-12, 2e-12},
                                          std::vector<double>{1e6, 1e6 + 1e-6, 1e6 + 2e-6});
  ASSERT_EQ(certain.Status, TTTestStatus::Ok);
  EXPECT_GE(certain.P, 0);
  EXPECT_LT(certain.P, 1e-20);
  EXPECT_EQ(FormatPValue(certain.P), "p < 0.001");
}

TEST(TTestTest, PValueTexts) {
  const TFormatSettings comma{','};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    double P;
    const char* Text;
    const char* Stars;
  };
  const TCase cases[] = {
      {0.0255, "p = 0.0255", "*"},
      {0.025549, "p = 0.0255", "*"},
      {0.5, "p = 0.500", "ns"},
      {1, "p = 1.00", "ns"},
      {0.99996, "p = 1.00", "ns"},
      // Rounding up to the next power keeps three digits: 0.100, not 0.1000.
      {0.09996, "p = 0.100", "ns"},
      {0.05, "p = 0.0500", "ns"},
      {0.0499, "p = 0.0499", "*"},
      {0.01, "p = 0.0100", "*"},
      {0.00999, "p = 0.00999", "**"},
      {0.001, "p = 0.00100", "**"},
      // Judged on p itself: below 0.001 although it would round to 0.00100.
      {0.0009996, "p < 0.001", "***"},
      {1e-300, "p < 0.001", "***"},
      {0, "p < 0.001", "***"},
      {nan, "", ""},
      {-0.1, "", ""},
      {1.5, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.P);
    EXPECT_EQ(FormatPValue(c.P), c.Text);
    EXPECT_EQ(PValueStars(c.P), c.Stars);
  }
  EXPECT_EQ(FormatPValue(0.0255, comma), "p = 0,0255");
  EXPECT_EQ(FormatPValue(0.0001, comma), "p < 0,001");
}

}  // namespace
}  // namespace pellmark
