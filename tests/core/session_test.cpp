// Session files: written and read back to the same panel and input; broken, foreign and newer
// files refused with a reason.
#include "core/files/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "core/panel/settings_by_name.h"

using namespace pellmark;

namespace {
TSession Changed() {
  TSession s;
  s.Input = "A\tB\r\n1,5\t\"2\"\n\n\xC3\xA4\t3\n";
  s.Format = TFormatSettings{','};
  TPanel& p = s.Panel;
  p.Width = "1195";
  p.LowY = "-0,5";
  p.YStep = "0,25";
  p.FontName = "Times New Roman";
  p.ErrorBarItem = 2;
  p.Bar(TBar::GroupGaps) = 0.52f;
  p.Bar(TBar::AxisLine) = 3;
  p.RowSize(2) = 17;
  p.AxisColor = 0x80FF0000u;
  p.DrawGrid = true;
  p.SameSize = true;
  p.Rows[1] = {5, 0xFF102030u, true};
  p.LabelAllowance = 15;
  return s;
}
}  // namespace

TEST(Session, RoundTripKeepsEveryControlAndTheInput) {
  for (const TSession& s : {TSession{}, Changed()}) {
    const std::string text = WriteSession(s);
    const TSession back = ReadSession(text);
    EXPECT_EQ(back, s);
    EXPECT_EQ(WriteSession(back), text);
  }
  EXPECT_NE(WriteSession(Changed()).find("\"version\": 2"), std::string::npos);
}

namespace {
// text with the first from replaced by to.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}
}  // namespace

TEST(Session, RefusesWhatIsNoGoodSession) {
  const std::string good = WriteSession(Changed());
  auto replaced = [&](const std::string& from, const std::string& to) {
    return Replaced(good, from, to);
  };
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {good.substr(0, good.size() / 2), "broken session"},
      {"{\"format\": \"other\"}", "not a Pellmark session"},
      {"[1, 2]", "not a Pellmark session"},
      {"", "broken session"},
      {replaced("\"version\": 2", "\"version\": 3"), "newer Pellmark (session version 3"},
      {replaced("\"version\": 2", "\"version\": \"2\""), "\"version\" is not a number"},
      {replaced("\"Width\": \"1195\"", "\"Width\": 1195"), "\"Width\" is not a string"},
      {replaced("\"ErrorBarType\": 2", "\"ErrorBarType\": 9"), "out of range 0 to 8"},
      {replaced("\"AxisColor\": \"#80FF0000\"", "\"AxisColor\": \"red\""), "not a colour"},
      {replaced("\"DrawGrid\": true", "\"DrawGrid\": 1"), "\"DrawGrid\" is not true or false"},
      {replaced("\"decimalSeparator\": \",\"", "\"decimalSeparator\": \";\""), "not . or ,"},
      {replaced("\"labelAllowance\": 15", "\"Other\": 15"), "\"labelAllowance\" is missing"},
      // A control this version does not know would draw another figure than the one saved.
      {replaced("\"DrawGrid\": true", "\"DrawGrid\": true, \"ShowRainbow\": true"),
       "unknown setting \"ShowRainbow\""},
      {replaced("\"DrawGrid\": true", "\"drawgrid\": true"), "unknown setting \"drawgrid\""},
      // Strict JSON: what other readers take otherwise is no session.
      {replaced("\"version\": 2", "\"version\": 02"), "leading zero"},
      {replaced("\"Width\": \"1195\"", "\"Width\": \"1195\", \"Width\": \"200\""),
       "duplicate key \"Width\""},
      // Every value passes the checks of --set.
      {replaced("\"FontName\": \"Times New Roman\"",
                "\"FontName\": \"Helvetica; } </style><script>alert(1)</script><style> .x {\""),
       "for FontName: expected None, Helvetica"},
      {replaced("\"FontName\": \"Times New Roman\"", "\"FontName\": \"A&B\""), "FontName"},
      {replaced("\"Subgroup2.Color\": \"#FF102030\"", "\"Subgroup2.Color\": \"#80102030\""),
       "for Subgroup2.Color: expected an opaque colour"},
      {replaced("\"Subgroup2.Symbol\": 5", "\"Subgroup2.Symbol\": 8"),
       "Subgroup2.Symbol=8 is out of range 0 to 7"},
      {replaced("\"Width\": \"1195\"", "\"Width\": \"12x\""), "for Width: expected a whole number"},
      {replaced("\"Width\": \"1195\"", "\"Width\": \"-5\""), "Width"},
      {replaced("\"LowY\": \"-0,5\"", "\"LowY\": \"1e400\""), "for LowY"},
      {replaced("\"YStep\": \"0,25\"", "\"YStep\": \"\\u001b[2J\""), "for YStep"},
      {replaced("\"GroupGap\": 0.52", "\"GroupGap\": 0.9"), "GroupGap=0.9"},
  };
  for (const Case& c : cases) {
    try {
      ReadSession(c.text);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const TSessionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// What the window or a script could set reads back; a font name in another letter case is
// the list's own item, as --set takes it.
TEST(Session, ValuesAsTheEditsAndListsTakeThem) {
  TSession s = Changed();
  s.Panel.Width = " +1195 ";
  s.Panel.LowY = "-0.5";  // a full stop is read under a decimal comma too
  s.Panel.FontName = "times NEW roman";
  const TSession back = ReadSession(WriteSession(s));
  EXPECT_EQ(back.Panel.FontName, "Times New Roman");
  EXPECT_EQ(back.Panel.Width, " +1195 ");
  for (TButton preset : {TButton::Wembrel, TButton::Ziru}) {
    TGroupDataSets data;
    data.ParseText("A\tB\n1\t2\n");
    TPanelModel m = BuildRenderModel(data, {TPanelAction{true, {}, preset}}, TLayoutContext{});
    TSession styled;
    styled.Panel = m.Panel;
    EXPECT_EQ(ReadSession(WriteSession(styled)), styled);
  }
}

// A session is UTF-8 JSON: an input that is not UTF-8 is refused rather than written, and a
// session an earlier version wrote with a Windows-1252 input reads as that text.
TEST(Session, TextIsUtf8BothWays) {
  TSession s;
  s.Input =
      "Gr\xF6\xDF"
      "e\t1\n";
  EXPECT_THROW(WriteSession(s), TSessionError);
  s.Input =
      "Gr\xC3\xB6\xC3\x9F"
      "e\t1\n";
  std::string text = WriteSession(s);
  const size_t at = text.find("Gr\xC3\xB6\xC3\x9F");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 6, "Gr\xF6\xDF");  // as the earlier version wrote it
  EXPECT_EQ(ReadSession(text).Input, s.Input);
}

// A file far larger than a session is refused by its size, before it is read.
TEST(Session, TooLargeFileIsRefusedByItsSize) {
  char dir[] = "/tmp/pellmark_session_XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string name = std::string(dir) + "/huge.pellmark";
  { std::ofstream(name) << ""; }
  ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(MaxSessionBytes) + 1), 0);
  try {
    ReadSessionFile(name);
    ADD_FAILURE() << "accepted";
  } catch (const TSessionError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot open " + name + ": the file is larger than a session can be (1 GiB)");
  }
  ::unlink(name.c_str());
  ::rmdir(dir);
}

TEST(Session, FileNames) {
  EXPECT_TRUE(IsSessionFileName("/a/b/figure 3.pellmark"));
  EXPECT_TRUE(IsSessionFileName("F.PELLMARK"));
  EXPECT_FALSE(IsSessionFileName("figure.pellmark.svg"));
  EXPECT_FALSE(IsSessionFileName("pellmark"));
}

namespace {
std::string FixtureText(const std::string& name) {
  std::ifstream in(std::string(PELLMARK_TEST_DATA_DIR) + "/sessions/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// Version 1 named the controls otherwise (bars by their widgets, rows in an array): such a
// file reads to the panel it held, and writes back as version 2 to the same panel.
TEST(Session, Version1ReadsToThePanelItHeld) {
  const TSession s = ReadSession(FixtureText("v1_wembrel_styled.pellmark"));
  EXPECT_EQ(s.Panel.Width, "785");
  EXPECT_EQ(s.Panel.FontName, "Arial");
  EXPECT_EQ(s.Panel.ErrorBarItem, 2);
  EXPECT_EQ(s.Panel.Bar(TBar::GroupGaps), 0.5f);
  EXPECT_EQ(s.Panel.Bar(TBar::SubgroupGaps), 0.2f);
  EXPECT_TRUE(s.Panel.DrawGrid);
  EXPECT_FALSE(s.Panel.ShowColumn);
  EXPECT_EQ(s.Panel.Rows[1], (TPanelRow{5, 0xFF2D4E9Au, false}));
  EXPECT_TRUE(s.Panel.Rows[2].Hidden);
  EXPECT_EQ(s.Panel.LabelAllowance, 65);
  const std::string v2 = WriteSession(s);
  EXPECT_NE(v2.find("\"version\": 2"), std::string::npos);
  EXPECT_NE(v2.find("\"GroupGap\": 0.5,"), std::string::npos);
  EXPECT_NE(v2.find("\"SubgroupGap\": 0.2,"), std::string::npos);  // a float as it was set
  EXPECT_EQ(ReadSession(v2), s);

  // The checks of version 1 stand: its own names in the messages.
  const std::string v1 = FixtureText("v1_wembrel_styled.pellmark");
  auto replaced = [&](const std::string& from, const std::string& to) {
    return Replaced(v1, from, to);
  };
  const std::pair<std::string, const char*> cases[] = {
      {replaced("\"ErrorBarItem\": 2", "\"ErrorBarItem\": 9"), "ErrorBarType=9 is out of range"},
      {replaced("\"tbGroupGaps\": 0.5", "\"tbGroupGaps\": 0.9"), "tbGroupGaps=0.9"},
      {replaced("\"SymbolItem\": 5", "\"SymbolItem\": 8"), "Subgroup2.Symbol=8 is out of range"},
      {replaced("\"Color\": \"#FF2D4E9A\"", "\"Color\": \"#802D4E9A\""), "opaque colour"},
      {replaced("\"LabelAllowance\": 65", "\"Other\": 65"), "\"LabelAllowance\" is missing"},
      {replaced("\"version\": 1", "\"version\": 0"), "unknown session version 0"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ReadSession(text);
      ADD_FAILURE() << "accepted: " << message;
    } catch (const TSessionError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// A control the file does not name has its default: a file written before the control
// existed opens as it was saved.
TEST(Session, Version2WithoutAControlTakesItsDefault) {
  std::string text = WriteSession(Changed());
  for (const char* line : {"\"DrawGrid\": true,", "\"Subgroup2.Hidden\": true,"}) {
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    text.erase(at, std::string_view(line).size());
  }
  const TSession back = ReadSession(text);
  TSession want = Changed();
  want.Panel.DrawGrid = DefaultPanel().DrawGrid;
  want.Panel.Rows[1].Hidden = false;
  EXPECT_EQ(back, want);
}
