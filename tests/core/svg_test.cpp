/*
 * Tests the SVG writer from the bottom up: number and colour formatting, symbol polygons and UTF-8
 * line output first. Next come documents built from a TDrawElements list, covering style rules
 * chosen by the settings, the slot count and the elements present, the indented body, clip groups
 * and escaping. Last come whole documents from parsed data, checked against a golden file and
 * written to disk. The Head and Document helpers cut the writer's output at its first blank line,
 * which separates the style head from the body. Lines end in CR LF and the closing tag has none.
 */
#include "core/files/svg.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/chart/layout.h"
#include "core/files/atomic_file.h"
#include "tests/core/scratch_dir.h"

namespace pellmark {
namespace {

TEST(SvgNumber, FormatsThreeDecimalsWithoutTrailingZeros) {
  // At most three decimals, with trailing zeros and a bare point dropped: 12.3456f rounds to
  // 12.346, -0.0005f goes away from zero to -0.001, and -0.0004f becomes a plain 0.
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {2, "2"},
      {1.5f, "1.5"},
      {0.25f, "0.25"},
      {12.3456f, "12.346"},
      {0, "0"},
      {100, "100"},
      {1000000, "1000000"},
      {10.5f, "10.5"},
      {-2.5f, "-2.5"},
      {-40, "-40"},
      {0.1f, "0.1"},
      {0.001f, "0.001"},
      {16777216.0f, "16777216"},
      // Exact binary halves round away from zero (printf would give 0.062 and 2.062).
      {0.0625f, "0.063"},
      {-0.0625f, "-0.063"},
      {2.0625f, "2.063"},
      // Nothing that rounds to zero keeps its sign.
      {-0.0001f, "0"},
      {-0.0f, "0"},
      {-0.0004f, "0"},
      {-0.0005f, "-0.001"},
      // Far beyond 64-bit thousandths.
      {1e20f, "100000002004087734272"},
      // A coordinate that is no number still gives a valid attribute.
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(SvgNumber(c.value), c.text) << c.value;
}

TEST(SvgColor, OpaqueAsHexAndTranslucentAsRgba) {
  // Alpha is the top byte. 0xFF writes #RRGGBB; anything else writes rgba with alpha/255 to at
  // most two decimals. For example, 0x7F is 127/255 = 0.498, shown as 0.5; 0x1A is 0.102, shown as
  // 0.1; and 0x01 is 0.004, shown as 0.
  struct Case {
    uint32_t color;
    const char* text;
  } cases[] = {
      {0xFFA53E34, "#A53E34"},
      {0xFF0A0B0C, "#0A0B0C"},
      {0xFF000000, "#000000"},
      {0x7FA53E34, "rgba(165, 62, 52, 0.5)"},
      {0x40000000, "rgba(0, 0, 0, 0.25)"},
      {0x00FFFFFF, "rgba(255, 255, 255, 0)"},
      {0xFE000000, "rgba(0, 0, 0, 1)"},  // alpha 254 stays translucent
      {0x1A102030, "rgba(16, 32, 48, 0.1)"},
      {0x03000000, "rgba(0, 0, 0, 0.01)"},
      {0x01000000, "rgba(0, 0, 0, 0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(SvgColor(c.color), c.text) << std::hex << c.color;
}

TEST(SymbolPolygon, StartsAboveAndRunsClockwiseBackToTheStart) {
  // The arguments are corners, centre x, centre y and radius. The first corner sits straight above
  // the centre, at y minus the radius since y grows downward. The first point is repeated to close
  // the shape, so n corners give n+1 points.
  const TPointFs diamond = GetSymbolPolygon(4, 100, 50, 10);
  const TPointF expected[] = {{100, 40}, {110, 50}, {100, 60}, {90, 50}, {100, 40}};
  ASSERT_EQ(diamond.size(), 5u);
  for (size_t i = 0; i < diamond.size(); ++i) {
    EXPECT_NEAR(diamond[i].X, expected[i].X, 1e-4) << i;
    EXPECT_NEAR(diamond[i].Y, expected[i].Y, 1e-4) << i;
  }
  EXPECT_EQ(SvgPolygonPoints(4, 100, 50, 10), "100,40 110,50 100,60 90,50 100,40");

  // The triangle's lower corners lie 6*cos 30 = 5.196 to either side of the centre and 6*sin 30 =
  // 3 below it.
  const TPointFs triangle = GetSymbolPolygon(3, 0, 0, 6);
  ASSERT_EQ(triangle.size(), 4u);
  EXPECT_FLOAT_EQ(triangle[0].Y, -6);
  EXPECT_GT(triangle[1].X, 0);  // clockwise on screen: right corner next
  EXPECT_GT(triangle[1].Y, 0);
  for (const TPointF& p : triangle) EXPECT_NEAR(std::hypot(p.X, p.Y), 6, 1e-5);
  EXPECT_EQ(SvgPolygonPoints(3, 0, 0, 6), "0,-6 5.196,3 -5.196,3 0,-6");
  // Zero corners give no points at all, not even a lone closing point.
  EXPECT_TRUE(GetSymbolPolygon(0, 0, 0, 1).empty());
}

TEST(Utf8Output, DropsOneByteOrderMarkAndEndsLinesWithCrLf) {
  std::ostringstream out;
  // Only one leading byte-order mark is dropped from each text, so the second of two stays. An
  // empty text writes nothing, and an empty line writes only CR LF.
  WriteUtf8(out,
            "\xEF\xBB\xBF"
            "a");
  WriteUtf8(out, "");
  WriteUtf8Line(out,
                "\xEF\xBB\xBF\xEF\xBB\xBF"
                "b");
  WriteUtf8Line(out, "");
  EXPECT_EQ(out.str(),
            "a\xEF\xBB\xBF"
            "b\r\n\r\n");
}

// Settings with labels off and nothing drawn beyond what each case switches on.
TPlotSettings BaseSettings() {
  TPlotSettings s = WindowDefaultSettings();
  s.FontName = "None";
  s.ShowColumn = false;
  s.DrawGrid = false;
  s.ShowMidlines = false;
  s.ErrorBarType = TErrorBarType::ebMeanRepeats;
  // Six fixed opaque colours and open circles of size 9, so the expected rules below can name each
  // colour.
  s.SubgroupStyles =
      MakeSubgroupStyles({0xFFA53E34, 0xFF2D4E9A, 0xFF006400, 0xFF8B008B, 0xFF808000, 0xFF008B8B},
                         TSymbolShape::ssCircle, false, 9);
  return s;
}

std::string Document(const TDrawElements& elements, int slotCount, const TPlotSettings& s) {
  std::ostringstream out;
  WriteSvgElements(elements, slotCount, s, out);
  return out.str();
}

// The head up to and including the empty line after the style block.
std::string Head(const TPlotSettings& s, int slotCount) {
  const std::string doc = Document({}, slotCount, s);
  // Cuts just after the first blank line, which ends the style block.
  return doc.substr(0, doc.find("\r\n\r\n") + 4);
}

TEST(SvgDocument, EmptyListGivesHeadEmptyLineAndClosingTag) {
  TPlotSettings s = BaseSettings();
  s.ErrorBarType = TErrorBarType::ebNone;
  // With no error bars and one slot, the head holds only the axis, tick and single symbol rules;
  // the 960 by 800 size comes from the defaults.
  EXPECT_EQ(Document({}, 1, s),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"800\">\r\n"
            "  <style>\r\n"
            "    .axis-line {stroke: #000000; stroke-width: 2; stroke-linecap: square;}\r\n"
            "    .tick-line {stroke: #000000; stroke-width: 2; stroke-linecap: square;}\r\n"
            "    .symbol-1 {stroke: #A53E34; stroke-width: 3; fill: none;}\r\n"
            "  </style>\r\n"
            "\r\n"
            "</svg>");
}

TEST(SvgDocument, StyleRulesFollowTheSettings) {
  struct Case {
    const char* name;
    void (*change)(TPlotSettings&);
    int slotCount;
    const char* present;  // a line that must be in the head ("" for none)
    const char* absent;   // a text that must not be in the head ("" for none)
  } cases[] = {
      {"background", [](TPlotSettings& s) { s.BackgroundColor = 0xFFFFFFFF; }, 1,
       "\">\r\n  <rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\r\n  <style>", ""},
      {"no background", [](TPlotSettings&) {}, 1, "", "<rect"},
      {"labels",
       [](TPlotSettings& s) {
         // A font size of 19 appears as 38px, twice the setting, just as 10 becomes 20px in a
         // later test.
         s.FontName = "Times New Roman";
         s.FontSize = 19;
       },
       1,
       "    .tick-label {font-family: Times New Roman; fill: #000000; font-size: 38px; "
       "text-anchor: end; }\r\n",
       ""},
      {"labels off in any case", [](TPlotSettings& s) { s.FontName = "nONE"; }, 1, "",
       "tick-label"},
      {"labels off when empty", [](TPlotSettings& s) { s.FontName = ""; }, 1, "", "tick-label"},
      {"grid", [](TPlotSettings& s) { s.DrawGrid = true; }, 1,
       "    .grid-line {stroke: #A9A9A9; stroke-width: 0.5; stroke-linecap: square;}\r\n", ""},
      {"mid-lines use the grid rule", [](TPlotSettings& s) { s.ShowMidlines = true; }, 1,
       "    .grid-line {", ""},
      {"no grid", [](TPlotSettings&) {}, 1, "", "grid-line"},
      {"error bars", [](TPlotSettings&) {}, 1,
       "    .error-bar-1 {stroke: #A53E34; stroke-width: 3;}\r\n", "box-"},
      {"no error bars", [](TPlotSettings& s) { s.ErrorBarType = TErrorBarType::ebNone; }, 1, "",
       "error-bar"},
      {"box plot without column",
       [](TPlotSettings& s) { s.ErrorBarType = TErrorBarType::ebBoxMinMax; }, 1,
       "    .box-1 {stroke: #A53E34; stroke-width: 2; fill: #A9A9A9;}\r\n", ""},
      {"column with own fill",
       [](TPlotSettings& s) {
         // With UseColumnFill false, the box takes the style's own box fill, the row colour at
         // half alpha, whereas a box plot without a column gets the grey fill.
         s.ShowColumn = true;
         s.UseColumnFill = false;
         s.ErrorBarType = TErrorBarType::ebNone;
       },
       1, "    .box-1 {stroke: #A53E34; stroke-width: 2; fill: rgba(165, 62, 52, 0.5);}\r\n", ""},
      {"filled symbol", [](TPlotSettings& s) { s.SubgroupStyles[0].FillColor = 0x80FF0000; }, 1,
       "    .symbol-1 {stroke: #A53E34; stroke-width: 3; fill: rgba(255, 0, 0, 0.5);}\r\n", ""},
      {"hidden rows keep their numbers",
       [](TPlotSettings& s) { s.SubgroupStyles[1].Hidden = true; }, 3,
       "fill: none;}\r\n    .error-bar-1 {stroke: #A53E34; stroke-width: 3;}\r\n"
       "    .symbol-3 {stroke: #006400;",
       "symbol-2"},
      {"slot count limits the rules", [](TPlotSettings&) {}, 2, "    .error-bar-2 {", "symbol-3"},
  };
  // Each case starts from BaseSettings, applies its change, then searches the head for its present
  // and absent texts.
  for (const Case& c : cases) {
    TPlotSettings s = BaseSettings();
    c.change(s);
    const std::string head = Head(s, c.slotCount);
    if (*c.present) {
      EXPECT_NE(head.find(c.present), std::string::npos) << c.name << "\n" << head;
    }
    if (*c.absent) {
      EXPECT_EQ(head.find(c.absent), std::string::npos) << c.name << "\n" << head;
    }
  }
}

TEST(SvgDocument, ElementsAreIndentedByGroupDepth) {
  // Elements use zero-based style numbers that become one-based classes, so style 1 draws as
  // symbol-2. The named styles keep their class for any element kind. Each group begin indents the
  // body by two more spaces.
  TPlotSettings s = BaseSettings();
  s.FontSize = 16;
  s.SubgroupStyles[1].Symbol = TSymbolShape::ssSquare;
  s.SubgroupStyles[2].Symbol = TSymbolShape::ssDiamond;
  s.SubgroupStyles[3].Symbol = TSymbolShape::ssTriangle;
  s.SubgroupStyles[1].Size = 10;
  s.SubgroupStyles[2].Size = 10;
  // Circles take half the size as their radius, 4.5 for size 9. The diamond of size 10 and the
  // triangle of size 12 use radii 5 and 6. The square of size 10 comes out 8 wide around its
  // centre.
  s.SubgroupStyles[3].Size = 12;
  TDrawElements e;
  e.AddGroupBegin(-1);
  e.AddLine(AxisStyle, 40, 20, 40, 780);
  e.AddLine(TickStyle, 20, 400, 40, 400);
  e.AddLine(GridStyle, 40, 210.5, 940, 210.5);
  e.AddLine(1, 1, 2, 3, 4);
  e.AddGroupBegin(0);
  e.AddErrorBar(0, 5, 6, 7, 8);
  e.AddErrorBar(AxisStyle, 5, 6, 7, 8);
  e.AddGroupEnd(0);
  e.AddGroupEnd(-1);
  e.AddSymbol(0, 100.25, 200);
  e.AddSymbol(1, 100, 200);
  e.AddSymbol(2, 100, 200);
  e.AddSymbol(3, 100, 200);
  e.AddSymbol(17, 100, 200);      // no such style: skipped rather than read out of bounds
  e.AddBox(4, 10, 300, 30, 100);  // Y2 above Y1
  e.AddBox(4, 10, 100, 30, 300);
  // Texts move down by 10 here with font size 16, and by 6.25 with size 10 in a later test, in
  // both cases 0.625 of the font size; so 590 becomes 600 and 2 becomes 12.
  e.AddText(TickStyle, "-40", 28, 590);
  e.AddText(AxisStyle, "a", 1, 2);
  // Text style 2 becomes class label-3, with the same one-based shift as symbols.
  e.AddText(2, "b", 1, 2);
  const std::string doc = Document(e, 6, s);
  const std::string body = doc.substr(doc.find("\r\n\r\n") + 4);
  EXPECT_EQ(body,
            "  <g>\r\n"
            "    <line x1=\"40\" y1=\"20\" x2=\"40\" y2=\"780\" class=\"axis-line\" />\r\n"
            "    <line x1=\"20\" y1=\"400\" x2=\"40\" y2=\"400\" class=\"tick-line\" />\r\n"
            "    <line x1=\"40\" y1=\"210.5\" x2=\"940\" y2=\"210.5\" class=\"grid-line\" />\r\n"
            "    <line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" class=\"symbol-2\" />\r\n"
            "    <g>\r\n"
            "      <line x1=\"5\" y1=\"6\" x2=\"7\" y2=\"8\" class=\"error-bar-1\" />\r\n"
            "      <line x1=\"5\" y1=\"6\" x2=\"7\" y2=\"8\" class=\"axis-line\" />\r\n"
            "    </g>\r\n"
            "  </g>\r\n"
            "  <circle cx=\"100.25\" cy=\"200\" r=\"4.5\" class=\"symbol-1\" />\r\n"
            "  <rect x=\"96\" y=\"196\" width=\"8\" height=\"8\" class=\"symbol-2\" />\r\n"
            "  <polygon points=\"100,195 105,200 100,205 95,200 100,195\" class=\"symbol-3\" />\r\n"
            "  <polygon points=\"100,194 105.196,203 94.804,203 100,194\" class=\"symbol-4\" />\r\n"
            "  <rect x=\"10\" y=\"100\" width=\"20\" height=\"200\" class=\"box-5\" />\r\n"
            "  <rect x=\"10\" y=\"100\" width=\"20\" height=\"200\" class=\"box-5\" />\r\n"
            "  <text x=\"28\" y=\"600\" class=\"tick-label\">-40</text>\r\n"
            "  <text x=\"1\" y=\"12\" class=\"axis-label\">a</text>\r\n"
            "  <text x=\"1\" y=\"12\" class=\"label-3\">b</text>\r\n"
            "</svg>");
}

TEST(SvgDocument, RepeatColoursAndMeansHaveARuleEachWhenUsed) {
  TPlotSettings s = BaseSettings();
  s.ErrorBarType = TErrorBarType::ebNone;
  s.SubgroupStyles[1].FillColor = 0x80FFFFFF;
  TDrawElements e;
  // The last argument is the repeat index. Repeat 0 gives class symbol-1-repeat-1 with its own
  // colour, and a fill alpha on the style carries over to the repeat colour, 0x80 showing as 0.5.
  e.AddSymbol(0, 10, 20, 0);
  e.AddSymbol(0, 10, 30, 8);  // repeat 9 shares the first repeat's colour and rule
  e.AddSymbol(1, 10, 40, 1);
  // AddRepeatMean takes style, repeat and centre. Its circle's radius equals the size, 9, and its
  // class names both style and repeat; it is filled with the repeat colour under a black outline.
  e.AddRepeatMean(0, 1, 50, 60);
  // A symbol without a repeat index keeps the plain symbol class.
  e.AddSymbol(0, 10, 20);
  const std::string doc = Document(e, 2, s);
  const std::string head = doc.substr(0, doc.find("</style>"));
  EXPECT_NE(head.find("    .symbol-1-repeat-1 {stroke: #E69F00; stroke-width: 3; fill: none;}\r\n"),
            std::string::npos)
      << head;
  EXPECT_NE(head.find("    .symbol-2-repeat-2 {stroke: #56B4E9; stroke-width: 3; fill: "
                      "rgba(86, 180, 233, 0.5);}\r\n"),
            std::string::npos)
      << head;
  EXPECT_NE(
      head.find("    .repeat-mean-1-2 {stroke: #000000; stroke-width: 1; fill: #56B4E9;}\r\n"),
      std::string::npos)
      << head;
  EXPECT_EQ(head.find("repeat-1 {"), head.rfind("repeat-1 {"));  // one rule for both
  const std::string body = doc.substr(doc.find("\r\n\r\n") + 4);
  EXPECT_EQ(body,
            "  <circle cx=\"10\" cy=\"20\" r=\"4.5\" class=\"symbol-1-repeat-1\" />\r\n"
            "  <circle cx=\"10\" cy=\"30\" r=\"4.5\" class=\"symbol-1-repeat-1\" />\r\n"
            "  <circle cx=\"10\" cy=\"40\" r=\"4.5\" class=\"symbol-2-repeat-2\" />\r\n"
            "  <circle cx=\"50\" cy=\"60\" r=\"9\" class=\"repeat-mean-1-2\" />\r\n"
            "  <circle cx=\"10\" cy=\"20\" r=\"4.5\" class=\"symbol-1\" />\r\n"
            "</svg>");
  // Without such elements the style sheet has no rule of them.
  TDrawElements plain;
  plain.AddSymbol(0, 10, 20);
  EXPECT_EQ(Document(plain, 2, s).find("repeat"), std::string::npos);
}

// Marks that cross the plot area's edge sit in a group clipped to it; boxes over the points
// come in two halves, each without the other's paint.
TEST(SvgDocument, ClipGroupAndBoxHalves) {
  TPlotSettings s = BaseSettings();
  TDrawElements e;
  e.AddGroupBegin(-1);
  e.AddLine(AxisStyle, 40, 20, 40, 780);
  e.AddGroupEnd(-1);
  // The clip rectangle is given by its corners, so width is 275 - 40 = 235 and height is 788.5 -
  // 11.5 = 777. Elements up to AddClipEnd go into the clipped group.
  e.AddClipBegin(40, 11.5, 275, 788.5);
  e.AddGroupBegin(0);
  // The fill half turns the stroke off and the outline half turns the fill off, so a symbol drawn
  // between them shows over the fill and under the outline.
  e.AddBoxFill(0, 10, 300, 30, 100);
  e.AddSymbol(0, 30, 200);
  e.AddBoxOutline(0, 10, 300, 30, 100);
  e.AddGroupEnd(0);
  e.AddClipEnd();
  const std::string doc = Document(e, 1, s);
  const std::string body = doc.substr(doc.find("\r\n\r\n") + 4);
  EXPECT_EQ(body,
            "  <g>\r\n"
            "    <line x1=\"40\" y1=\"20\" x2=\"40\" y2=\"780\" class=\"axis-line\" />\r\n"
            "  </g>\r\n"
            "  <defs><clipPath id=\"plot-area\">\r\n"
            "    <rect x=\"40\" y=\"11.5\" width=\"235\" height=\"777\" />\r\n"
            "  </clipPath></defs>\r\n"
            "  <g clip-path=\"url(#plot-area)\">\r\n"
            "    <g>\r\n"
            "      <rect x=\"10\" y=\"100\" width=\"20\" height=\"200\" class=\"box-1\" "
            "style=\"stroke: none\" />\r\n"
            "      <circle cx=\"30\" cy=\"200\" r=\"4.5\" class=\"symbol-1\" />\r\n"
            "      <rect x=\"10\" y=\"100\" width=\"20\" height=\"200\" class=\"box-1\" "
            "style=\"fill: none\" />\r\n"
            "    </g>\r\n"
            "  </g>\r\n"
            "</svg>");
}

// Every text of the document is escaped for where it stands: a font name in the style sheet
// can end neither its rule nor the style element; element text is character data. The fonts
// of the panel are written as they always were.
TEST(SvgDocument, TextsAreEscapedForTheirPlace) {
  struct Case {
    // Names made of letters and spaces are written bare. Any other character, a leading space
    // included, quotes the whole name, and <, >, &, quotes, backslash, control bytes and invalid
    // bytes become CSS hex escapes ending in a space.
    std::string font;
    std::string rule;  // the font-family part
  } fonts[] = {
      {"Helvetica", "font-family: Helvetica;"},
      {"Times New Roman", "font-family: Times New Roman;"},
      {"Helvetica; } </style><script>alert(1)</script><style> .x {",
       "font-family: \"Helvetica; } \\3C /style\\3E \\3C script\\3E alert(1)\\3C /script\\3E "
       "\\3C style\\3E  .x {\";"},
      {"A&B \"q\" \\", "font-family: \"A\\26 B \\22 q\\22  \\5C \";"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e\x01\x7F\xC2\x9B\xFF",
       "font-family: \"Gr\xC3\xB6\xC3\x9F"
       "e\\1 \\7F \\9B \\FFFD \";"},
      {" Arial", "font-family: \" Arial\";"},
  };
  for (const Case& c : fonts) {
    TPlotSettings s = BaseSettings();
    s.FontName = c.font;
    const std::string head = Head(s, 1);
    EXPECT_NE(head.find(c.rule), std::string::npos) << c.font << "\n" << head;
    // Between the style tags nothing but the rules.
    const size_t open = head.find("<style>"), close = head.find("</style>");
    ASSERT_NE(close, std::string::npos);
    // 7 is the length of the opening tag, so the first <, > or & after it must belong to the
    // closing tag.
    EXPECT_EQ(head.find_first_of("<>&", open + 7), close) << c.font;
  }
  TDrawElements e;
  // Element text escapes <, & and > as entities. The control byte, the stray byte and the final
  // three-byte sequence each become the same three-byte replacement, and the tab is kept.
  e.AddText(TickStyle, "1<2 & 3>2\x01\xFF\xEF\xBF\xBE\t", 1, 2);
  const std::string doc = Document(e, 1, BaseSettings());
  EXPECT_NE(doc.find(">1&lt;2 &amp; 3&gt;2\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\t</text>"),
            std::string::npos)
      << doc;
}

// Names, captions, legend and titles: one rule per class in use, the anchor in the rule (not
// in an attribute, which some renderers let override the class's font), turned texts turned
// about their anchor, the image as wide as the layout made it.
TEST(SvgDocument, TextsThatExplainTheFigure) {
  TPlotSettings s = BaseSettings();
  s.FontName = "Helvetica";
  s.FontSize = 10;
  s.TickLineWidth = 1.5f;
  TDrawElements e;
  // The width set on the element list is the one written into the svg tag, in place of the
  // settings' 960.
  e.Width = 1134;
  // A turned text rotates about its given anchor, while its y attribute moves down by 6.25 at font
  // size 10.
  e.AddText(AxisStyle, "Length (\xC2\xB5m)", 32, 400, TTextAlign::Middle, -90);
  e.AddText(NameStyle, "Control", 200, 700, TTextAlign::Middle);
  // End alignment on a name selects its own class, name-label-end, so each anchor gets its own
  // rule.
  e.AddText(NameStyle, "\xCE\x94\xCE\xBB <&>", 300.5, 700, TTextAlign::End, -45);
  // In this case the caption line's stroke width, 0.75, is half of the TickLineWidth of 1.5.
  e.AddLine(CaptionStyle, 150, 730, 350, 730);
  e.AddText(CaptionStyle, "Vehicle|<b>", 250, 750, TTextAlign::Middle);
  e.AddText(LegendStyle, "\xE5\xAF\xB9\xE7\x85\xA7", 1000, 300, TTextAlign::Start);
  const std::string doc = Document(e, 1, s);
  const std::string rule = " {font-family: Helvetica; fill: #000000; font-size: 20px; ";
  for (const std::string& line : std::vector<std::string>{
           "width=\"1134\" height=\"800\">\r\n",
           "    .axis-label" + rule +
               "text-anchor: middle; }\r\n"
               "    .name-label" +
               rule +
               "text-anchor: middle; }\r\n"
               "    .name-label-end" +
               rule +
               "text-anchor: end; }\r\n"
               "    .caption-label" +
               rule +
               "text-anchor: middle; }\r\n"
               "    .legend-label" +
               rule +
               "text-anchor: start; }\r\n"
               "    .caption-line {stroke: #000000; stroke-width: 0.75; stroke-linecap: butt;}\r\n"
               "  </style>\r\n",
           std::string("  <text x=\"32\" y=\"406.25\" transform=\"rotate(-90 32 400)\" "
                       "class=\"axis-label\">Length (\xC2\xB5m)</text>\r\n"),
           std::string("  <text x=\"200\" y=\"706.25\" class=\"name-label\">Control</text>\r\n"),
           std::string("  <text x=\"300.5\" y=\"706.25\" transform=\"rotate(-45 300.5 700)\" "
                       "class=\"name-label-end\">\xCE\x94\xCE\xBB &lt;&amp;&gt;</text>\r\n"),
           std::string("  <line x1=\"150\" y1=\"730\" x2=\"350\" y2=\"730\" "
                       "class=\"caption-line\" />\r\n"),
           std::string("class=\"caption-label\">Vehicle|&lt;b&gt;</text>\r\n"),
           std::string("class=\"legend-label\">\xE5\xAF\xB9\xE7\x85\xA7</text>\r\n"),
       })
    EXPECT_NE(doc.find(line), std::string::npos) << line << "\n" << doc;
  // No text attribute of its own: the classes carry the anchors.
  EXPECT_EQ(doc.find("text-anchor=\""), std::string::npos);
  // Labels off: texts take no rule (and the layout makes none).
  s.FontName = "None";
  EXPECT_EQ(Document(e, 1, s).find("-label {"), std::string::npos);
}

TEST(SvgDocument, BytesAreUtf8WithCrLfAndNoFinalLineEnd) {
  TGroupDataSets data;
  data.ParseText("A\tB\n1\t2\n3\t5\n", FullStop);
  const std::string doc = [&] {
    std::ostringstream out;
    WriteSvgDocument(data, BaseSettings(), out, TLayoutContext{});
    return out.str();
  }();
  // The document starts directly with <svg and ends with </svg> with no line end, and every CR and
  // LF must appear as a CR LF pair.
  ASSERT_GE(doc.size(), 6u);
  EXPECT_EQ(doc.compare(0, 5, "<svg "), 0);  // no byte-order mark
  EXPECT_EQ(doc.substr(doc.size() - 6), "</svg>");
  for (size_t i = 0; i < doc.size(); ++i) {
    if (doc[i] == '\n') {
      EXPECT_TRUE(i > 0 && doc[i - 1] == '\r') << i;
    }
    if (doc[i] == '\r') {
      EXPECT_TRUE(i + 1 < doc.size() && doc[i + 1] == '\n') << i;
    }
  }
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the CR LF pairs as written, so the comparison is byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

// A small chart with every kind of mark: two groups of two subgroups, columns with error bars,
// one box plot subgroup shape each; labels off, so that no font is involved.
TEST(SvgDocument, SmallChartMatchesGolden) {
  TGroupDataSets data;
  data.ParseText(
      "Ctrl\tDrug\tCtrl\tDrug\n"
      "1.5\t3\t2\t4.25\n"
      "2\t3.5\t2.5\t5\n"
      "\t\t\t\n"
      "1\t4\t3\t4.5\n"
      "2.5\t\t2\t6\n",
      FullStop);
  TPlotSettings s = BaseSettings();
  // Size, Y range and step are set explicitly, so the golden file does not depend on the window
  // defaults.
  s.Width = 400;
  s.Height = 300;
  s.LowY = 0;
  s.HighY = 8;
  s.YStep = 2;
  s.DrawGrid = true;
  s.ShowColumn = true;
  s.UseColumnFill = false;
  s.ErrorBarType = TErrorBarType::ebSDAll;
  s.BackgroundColor = 0xFFFFFFFF;
  s.SubgroupStyles[0].Symbol = TSymbolShape::ssDiamond;
  s.SubgroupStyles[1].Symbol = TSymbolShape::ssTriangle;
  s.SubgroupStyles[1].FillColor = s.SubgroupStyles[1].Color;
  std::ostringstream out;
  WriteSvgDocument(data, s, out, TLayoutContext{});
  const std::string golden = std::string(PELLMARK_TEST_DATA_DIR) + "/golden_small.svg";
  // Setting PELLMARK_UPDATE_GOLDEN rewrites the golden file from the current output before the
  // comparison, which then passes by construction.
  if (std::getenv("PELLMARK_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << out.str();
  }
  EXPECT_EQ(out.str(), ReadFile(golden));
}

using SvgFile = test::ScratchDir;

TEST_F(SvgFile, HoldsTheDocument) {
  TGroupDataSets data;
  data.ParseText("A\n1\n2\n", FullStop);
  const TPlotSettings s = BaseSettings();
  std::ostringstream expected;
  WriteSvgDocument(data, s, expected, TLayoutContext{});
  // SaveSvgFile must write exactly the bytes WriteSvgDocument gives for the same input.
  const std::string target = Path("out.svg");
  SaveSvgFile(data, s, target, TLayoutContext{});
  EXPECT_EQ(test::ReadWholeFile(target), expected.str());
  // Saving into a directory that does not exist must fail. ExpectFailure, from the
  // scratch-directory fixture, is given the call, the path and the expected system error text.
  ExpectFailure([&] { SaveSvgFile(data, s, Path("none/out.svg"), TLayoutContext{}); },
                Path("none/out.svg"), "No such file or directory");
}

}  // namespace
}  // namespace pellmark
