// Number formatting and reading, run under the C locale and under decimal-comma locales.
// Qt sets the C library's locale from the environment as soon as an application object exists,
// so every text written or read here must come out the same whatever that locale is.
#include "core/data/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "core/chart/axis.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"
#include "core/data/sample.h"
#include "core/data/text_util.h"
#include "core/files/svg.h"

using namespace pellmark;

namespace {

// Sets both the C and the C++ global locale for one test and restores them afterwards.
class UnderLocale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    savedC_ = std::setlocale(LC_ALL, nullptr);
    savedCpp_ = std::locale();
    try {
      std::locale::global(std::locale(GetParam()));
    } catch (const std::runtime_error&) {
      // scripts/install-deps.sh generates these locales; a missing one is a missing install step.
      FAIL() << "locale " << GetParam() << " is not installed";
    }
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr);
  }
  void TearDown() override {
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }

 private:
  std::string savedC_;
  std::locale savedCpp_;
};

struct GCase {
  double v;
  const char* text;
};

// The reference chart: the sample data with the window's settings and the automatic range,
// taken through the edits' texts as the window does.
std::string SampleSvg() {
  TGroupDataSets data;
  data.ParseText(std::string(SampleText()), FullStop);
  TPlotSettings s = WindowDefaultSettings();
  double low = 0, high = 0, step = 0;
  if (AutoRange(data, low, high, step)) {
    EXPECT_TRUE(TryParseNumber(FormatGeneral15(low), s.LowY, FullStop));
    EXPECT_TRUE(TryParseNumber(FormatGeneral15(high), s.HighY, FullStop));
    EXPECT_TRUE(TryParseNumber(FormatGeneral15(step), s.YStep, FullStop));
  }
  std::ostringstream out;
  WriteSvgDocument(data, s, out, TLayoutContext{});
  return out.str();
}

}  // namespace

TEST_P(UnderLocale, GeneralForm) {
  const GCase cases[] = {
      {0, "0"},           {40, "40"},
      {-80, "-80"},       {0.45, "0.45"},
      {2.5, "2.5"},       {0.00001, "0.00001"},
      {0.000009, "9E-6"}, {-1.5e-7, "-1.5E-7"},
      {1e15, "1E15"},     {123456789012345, "123456789012345"},
      {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
      {1e20, "1E20"},     {0.0001, "0.0001"},
      {1234.5, "1234.5"}, {80, "80"},
      {2.4, "2.4"},       {1e300, "1E300"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral15(c.v), c.text) << c.v;
  EXPECT_EQ(FormatGeneral15(-0.45, TFormatSettings{','}), "-0,45");
  EXPECT_EQ(FormatGeneral15(1.5e-7, TFormatSettings{','}), "1,5E-7");
  EXPECT_EQ(FormatGeneral15(80, TFormatSettings{','}), "80");
}

TEST_P(UnderLocale, FixedAndInteger) {
  EXPECT_EQ(Format53(1.6354, FullStop), "1.635");
  EXPECT_EQ(Format53(-1, FullStop), "-1.000");
  EXPECT_EQ(Format53(0, FullStop), "0.000");
  EXPECT_EQ(Format53(12345.6785, FullStop), "12345.678");      // the binary value lies below .6785
  EXPECT_EQ(Format53(2.0005, TFormatSettings{','}), "2,001");  // and this one above it
  EXPECT_EQ(FormatFixed(0.5, 2), "0.50");
  EXPECT_EQ(FormatFixed(3, 3, 8, TFormatSettings{','}), "   3,000");
  EXPECT_EQ(FormatFixed(1e20, 1), "100000000000000000000.0");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(FormatInt(1234567), "1234567");  // never grouped by the locale
}

TEST_P(UnderLocale, GeneralFormReadsBackExactly) {
  for (double v : {-80.0, 0.6, 2.4, 0.333333333333333, 1e-7, 123456.789, 3.1e7}) {
    for (char sep : {'.', ','}) {
      double back = 0;
      ASSERT_TRUE(
          TryParseNumber(FormatGeneral15(v, TFormatSettings{sep}), back, TFormatSettings{sep}))
          << v << sep;
      EXPECT_DOUBLE_EQ(back, v);
    }
  }
}

TEST(Format, VectorFileNumbersAreFixedWithAtMostThreeDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},
               {-0.0001, "0"},
               {1.5, "1.5"},
               {-2.25, "-2.25"},
               {1234.5678, "1234.568"},
               {0.0005, "0.001"},
               {0.05, "0.05"},
               {1e20, "100000000000000000000"},
               {-3.4028234663852886e38, "-340282346638528859811704183484516925440"},
               {std::numeric_limits<double>::quiet_NaN(), "0"},
               {std::numeric_limits<double>::infinity(), "0"}};
  for (const auto& c : cases) {
    std::string s;
    AppendFixed3(s, c.value);
    EXPECT_EQ(s, c.text) << c.value;
  }
}

TEST_P(UnderLocale, SvgNumbersAndColoursAlwaysUseAFullStop) {
  EXPECT_EQ(SvgNumber(1.5f), "1.5");
  EXPECT_EQ(SvgNumber(-1234.25f), "-1234.25");
  EXPECT_EQ(SvgNumber(3e20f), "300000006012263202816");  // the float nearest 3e20
  EXPECT_EQ(SvgColor(0xFF102030u), "#102030");
  EXPECT_EQ(SvgColor(0x80FF0000u), "rgba(255, 0, 0, 0.5)");
}

TEST_P(UnderLocale, SampleChartIsByteIdenticalToTheCLocaleOne) {
  const std::string here = SampleSvg();
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
  const std::string reference = SampleSvg();
  EXPECT_EQ(here, reference);
  EXPECT_NE(reference.find("<svg"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderLocale, ::testing::Values("C", "de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& locale) {
                           std::string name = locale.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
