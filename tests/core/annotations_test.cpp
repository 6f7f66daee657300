#include "core/chart/annotations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/fake_measurer.h"

namespace pellmark {
namespace {

using test::FakeMeasurer;

// Each code point is 5 units wide at this size.
constexpr double Px = 10;

TEST(DisplayText, KeepsEveryScriptAndReplacesWhatCannotBeDrawn) {
  struct Case {
    std::string In, Out;
  };
  const std::vector<Case> cases = {
      {"Control", "Control"},
      {"\xCE\xB1\xCE\xB2 \xE5\xAF\xB9\xE7\x85\xA7 5 \xC2\xB5m \xC2\xB1 1\xC2\xB0",
       "\xCE\xB1\xCE\xB2 \xE5\xAF\xB9\xE7\x85\xA7 5 \xC2\xB5m \xC2\xB1 1\xC2\xB0"},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},  // Hebrew
      {"a\x01"
       "b\x7F"
       "c",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c"},                                                     // C0 and DEL
      {"\xC2\x85", "\xEF\xBF\xBD"},                              // C1
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a lone surrogate
      {"\xFF", "\xEF\xBF\xBD"},
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},  // U+FFFE
      {"<&>|", "<&>|"},                  // escaping is each writer's work
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayText(c.In), c.Out) << c.In;
}

TEST(TextFit, ShortenKeepsTheLongestStartThatFitsWithAnEllipsis) {
  const FakeMeasurer measurer;
  const TTextFit fit(&measurer, "F", Px);
  EXPECT_EQ(fit.Shorten("Control", 35), "Control");
  EXPECT_EQ(fit.Shorten("Control", 34), "Contr\u2026");
  // Blanks before the ellipsis go; whole code points only.
  EXPECT_EQ(fit.Shorten("ab cd", 20), "ab\u2026");
  EXPECT_EQ(fit.Shorten("\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4", 15), "\xCE\xB1\xCE\xB2\u2026");
  // No room: the ellipsis alone.
  EXPECT_EQ(fit.Shorten("Control", 0), "\u2026");
}

TEST(TextFit, WrapBreaksAtBlanksIntoLinesThatFit) {
  const FakeMeasurer measurer;
  const TTextFit fit(&measurer, "F", Px);
  struct Case {
    std::string Text;
    double Room;
    std::vector<std::string> Lines;
    bool WordTooLong;
  };
  const std::vector<Case> cases = {
      {"Control", 100, {"Control"}, false},
      {"  Control  ", 100, {"Control"}, false},
      {"Wild type control", 50, {"Wild type", "control"}, false},
      {"a  b", 5, {"a", "b"}, false},
      // Three lines at most: the rest is cut off in the third.
      {"one two three four five", 25, {"one", "two", "thre\u2026"}, false},
      // A word wider than the room is cut and said.
      {"Centrosomes x", 30, {"Centr\u2026", "x"}, true},
      {"", 30, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TTextFit::TWrapped w = fit.Wrap(c.Text, c.Room, MaxTextLines);
    EXPECT_EQ(w.Lines, c.Lines);
    EXPECT_EQ(w.WordTooLong, c.WordTooLong);
    for (const std::string& line : w.Lines) EXPECT_LE(fit.Width(line), c.Room) << line;
  }
}

TEST(TextFit, TenThousandCharacterNameEndsInThreeLinesThatFit) {
  FakeMeasurer measurer;
  const TTextFit fit(&measurer, "F", Px);
  std::string words;
  for (int i = 0; i < 2000; ++i) words += "word ";
  const TTextFit::TWrapped w = fit.Wrap(words, 120, MaxTextLines);
  ASSERT_EQ(w.Lines.size(), 3u);
  for (const std::string& line : w.Lines) EXPECT_LE(fit.Width(line), 120);
  EXPECT_EQ(w.Lines[2].substr(w.Lines[2].size() - 3), "\u2026");
  // Shortening halves its way to the answer instead of trying every length.
  measurer.Calls = 0;
  EXPECT_EQ(fit.Shorten(std::string(10000, 'x'), 50), std::string(9, 'x') + "\u2026");
  EXPECT_LT(measurer.Calls, 20);
}

TEST(Captions, SplitAtEveryBarAndTrimmed) {
  EXPECT_EQ(SplitCaptions("Vehicle|Drug"), (std::vector<std::string>{"Vehicle", "Drug"}));
  EXPECT_EQ(SplitCaptions(" a | |<&>|"), (std::vector<std::string>{"a", "", "<&>", ""}));
  EXPECT_EQ(SplitCaptions(""), (std::vector<std::string>{""}));
}

std::vector<TLegendEntry> Entries(const char* text, void (*adjust)(TPlotSettings&) = nullptr) {
  TGroupDataSets data;
  data.ParseText(text);
  TPlotSettings s = WindowDefaultSettings();
  if (adjust) adjust(s);
  return LegendEntries(data, s);
}

TEST(Legend, OneRowPerNamedKindThatItsSymbolStandsFor) {
  // Two kinds in two groups.
  EXPECT_EQ(Entries("Nucleus\tCentrosome\tnucleus\tCentrosome\n1\t2\t3\t4\n"),
            (std::vector<TLegendEntry>{{0, "Nucleus"}, {1, "Centrosome"}}));
  // Every group one subgroup, all in the first style: the symbol tells nothing apart.
  EXPECT_TRUE(Entries("Control\tTreated\n1\t2\n").empty());
  // No names.
  EXPECT_TRUE(Entries("1\t\t2\t3\n").empty());
  // A hidden kind has no row; a kind without a name neither.
  EXPECT_EQ(Entries("A\tB\tA\tB\n1\t2\t3\t4\n",
                    [](TPlotSettings& s) { s.SubgroupStyles[0].Hidden = true; }),
            (std::vector<TLegendEntry>{{1, "B"}}));
  // A seventh name shares the first style with the first name: neither tells which.
  EXPECT_EQ(Entries("A\tB\tC\tD\tE\tF\tG\n1\t2\t3\t4\t5\t6\t7\n").size(), 5u);
  // Control characters are drawn as U+FFFD.
  EXPECT_EQ(Entries("A\x01Z\tB\tA\x01Z\tB\n1\t2\t3\t4\n")[0].Text, "A\xEF\xBF\xBDZ");
}

TEST(Legend, RepeatsNamedWhenPointsAreColouredByThem) {
  const auto byRepeat = [](TPlotSettings& s) { s.ColorBy = TColorBy::Repeat; };
  // The kinds by their shape in black, then a row per repeat in the first drawn style's shape
  // and the repeat's colour.
  constexpr int32_t black = ShapeOnlyRepeat;
  EXPECT_EQ(RepeatColor(black), 0xFF000000u);
  EXPECT_EQ(Entries("A\tB\tA\tB\n1\t2\t3\t4\n\t\t\t\n1\t2\t3\t4\n\t\t\t\n5\t\t\t\n", byRepeat),
            (std::vector<TLegendEntry>{{0, "A", black},
                                       {1, "B", black},
                                       {0, "Repeat 1", 0},
                                       {0, "Repeat 2", 1},
                                       {0, "Repeat 3", 2}}));
  // The first style hidden: the shape of the next one.
  EXPECT_EQ(Entries("A\tB\tA\tB\n1\t2\t3\t4\n",
                    [](TPlotSettings& s) {
                      s.ColorBy = TColorBy::Repeat;
                      s.SubgroupStyles[0].Hidden = true;
                    }),
            (std::vector<TLegendEntry>{{1, "B", ShapeOnlyRepeat}, {1, "Repeat 1", 0}}));
  // 1,000 repeats: one row per colour and a row of text that says the colours come again.
  std::string text = "A\n";
  for (int i = 0; i < 1000; ++i) text += "1\n\n";
  const std::vector<TLegendEntry> many = Entries(text.c_str(), byRepeat);
  ASSERT_EQ(many.size(), 10u);  // the kind A, 8 repeats, the note
  EXPECT_EQ(many[8], (TLegendEntry{0, "Repeat 8", 7}));
  EXPECT_EQ(many[9], (TLegendEntry{-1, "Repeat 9 and more share colours"}));
  // Coloured by subgroup: no repeat rows.
  EXPECT_EQ(Entries(text.c_str()).size(), 1u);
}

TEST(TurnedTextExtent, CornersOfALevelAndATurnedText) {
  const TTextExtent level = TurnedTextExtent(100, 20, 1, 0);
  EXPECT_DOUBLE_EQ(level.Left, -50);
  EXPECT_DOUBLE_EQ(level.Right, 50);
  EXPECT_DOUBLE_EQ(level.Top, -10);
  EXPECT_DOUBLE_EQ(level.Bottom, 10);
  // Ending at the anchor and turned upwards: it hangs below the anchor.
  const TTextExtent up = TurnedTextExtent(100, 20, 2, -90);
  EXPECT_NEAR(up.Left, -10, 1e-9);
  EXPECT_NEAR(up.Right, 10, 1e-9);
  EXPECT_NEAR(up.Top, 0, 1e-9);
  EXPECT_NEAR(up.Bottom, 100, 1e-9);
  const TTextExtent slant = TurnedTextExtent(100, 20, 2, -45);
  EXPECT_NEAR(slant.Left, -(100 + 10) * 0.70710678, 1e-6);
  EXPECT_NEAR(slant.Bottom, (100 + 10) * 0.70710678, 1e-6);
}

}  // namespace
}  // namespace pellmark
