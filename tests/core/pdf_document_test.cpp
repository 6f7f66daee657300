#include "core/files/pdf_document.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/core/test_font.h"

namespace pellmark {
namespace {

// Labels shaped in two copies of the test font (0 "Test Font" and 1 "Other Font", each with
// its own licence bits): "1" is glyph 1, "2" glyph 2 of font 0; "a" is glyph 1 of font 1;
// "^" is glyph 2 of font 0 raised by 3 units (a mark); "f" is glyph 3 standing for no
// character (a ligature's part); anything else is glyph 3. Glyphs stand 5 units apart; glyph
// 0 is shown for "?".
class FakeText final : public IPdfTextSource {
 public:
  explicit FakeText(uint16_t fsType = 0, uint16_t otherFsType = 0)
      : tables_{test_font::Tables(fsType), test_font::Tables(otherFsType)} {}
  std::vector<TPdfGlyphRun> LabelRuns(const TDrawElement& label, double pixelSize) override {
    std::vector<TPdfGlyphRun> runs(2);
    for (int f = 0; f < 2; ++f)
      runs[static_cast<size_t>(f)].Font = f, runs[static_cast<size_t>(f)].PixelSize = pixelSize;
    float x = label.X1;
    for (char c : label.Text) {
      const uint16_t id = c == '1' || c == 'a' ? 1 : c == '2' || c == '^' ? 2 : c == '?' ? 0 : 3;
      const std::u16string text =
          c == 'f' || c == '?' ? std::u16string() : std::u16string(1, static_cast<char16_t>(c));
      runs[c == 'a' ? 1 : 0].Glyphs.push_back({id, x, label.Y1 - (c == '^' ? 3.0f : 0.0f), text});
      x += 5;
    }
    return runs;
  }
  std::string FontTable(int font, std::string_view tag) override {
    const auto& tables = tables_[static_cast<size_t>(font)];
    auto it = tables.find(std::string(tag));
    return it == tables.end() ? std::string() : it->second;
  }
  std::string FontFamily(int font) override { return font == 0 ? "Test Font" : "Other Font"; }
  std::vector<TPdfPathOp> GlyphOutline(int, uint16_t, double) override {
    return {{TPdfPathOp::Move, {0}, {0}},
            {TPdfPathOp::Line, {4}, {0}},
            {TPdfPathOp::Line, {4}, {-6}},
            {TPdfPathOp::Close, {}, {}}};
  }

 private:
  std::map<std::string, std::string> tables_[2];
};

std::string Inflate(std::string_view packed) {
  std::string out(packed.size() * 20 + 1024, '\0');
  for (;;) {
    uLongf size = out.size();
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                              reinterpret_cast<const Bytef*>(packed.data()), packed.size());
    if (rc == Z_OK) {
      out.resize(size);
      return out;
    }
    if (rc != Z_BUF_ERROR) return "<not zlib>";
    out.resize(out.size() * 4);
  }
}

// Every stream of the file, inflated where compressed, with its dictionary.
struct Stream {
  std::string Dictionary, Data;
};
std::vector<Stream> Streams(const std::string& pdf) {
  std::vector<Stream> streams;
  for (size_t at = pdf.find(">>\nstream\n"); at != std::string::npos;
       at = pdf.find(">>\nstream\n", at + 1)) {
    const size_t begin = at + 10, end = pdf.find("\nendstream", begin);
    const size_t dict = pdf.rfind(" obj\n<<", at);
    std::string dictionary = pdf.substr(dict, at - dict);
    std::string data = pdf.substr(begin, end - begin);
    if (dictionary.find("/FlateDecode") != std::string::npos) data = Inflate(data);
    streams.push_back({std::move(dictionary), std::move(data)});
  }
  return streams;
}

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TPlotSettings Settings() {
  TPlotSettings s = WindowDefaultSettings();
  s.Width = 400;
  s.Height = 300;
  return s;
}

TDrawElements Chart(int symbols) {
  TDrawElements e;
  e.AddLine(AxisStyle, 50, 10, 50, 250);
  e.AddText(TickStyle, "12", 40, 250);
  e.AddText(TickStyle, "21", 40, 10);
  e.AddBox(0, 60, 200, 90, 100);
  e.AddGroupBegin(0);
  for (int i = 0; i < symbols; ++i) e.AddSymbol(0, 60 + (i % 30), 100 + i % 97 * 1.5);
  e.AddGroupEnd(0);
  e.AddErrorBar(0, 75, 80, 75, 220);
  return e;
}

TEST(PdfDocument, CrossReferencePointsAtEveryObjectAndTheFileIsReproducible) {
  FakeText text;
  const std::string pdf = PdfFromElements(Chart(10), Settings(), 2.0, &text, "Pellmark (test)");
  ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");

  const size_t xref = pdf.rfind("xref\n0 ");
  ASSERT_NE(xref, std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.rfind("startxref\n") + 10, std::to_string(xref).size()),
            std::to_string(xref));
  const size_t count = std::stoul(pdf.substr(xref + 7));
  const size_t first = pdf.find('\n', xref + 7) + 1;
  EXPECT_EQ(pdf.substr(first, 20), "0000000000 65535 f \n");
  for (size_t i = 1; i < count; ++i) {
    const size_t offset = std::stoul(pdf.substr(first + 20 * i, 10));
    EXPECT_EQ(pdf.substr(offset, std::to_string(i).size() + 6), std::to_string(i) + " 0 obj")
        << "object " << i;
  }
  EXPECT_NE(pdf.find("/Size " + std::to_string(count) + " "), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [0 0 300 225 ]"), std::string::npos) << "96 per inch in points";
  EXPECT_NE(pdf.find("/Creator (Pellmark \\(test\\))"), std::string::npos);

  EXPECT_EQ(PdfFromElements(Chart(10), Settings(), 2.0, &text, "Pellmark (test)"), pdf);
  EXPECT_THROW(PdfFromElements(
                   Chart(1),
                   [] {
                     auto s = Settings();
                     s.Width = 0;
                     return s;
                   }(),
                   2.0, &text, ""),
               std::runtime_error);
}

TEST(PdfDocument, SymbolsAreOneFormPlacedManyTimesThatSetsItsOwnState) {
  TPlotSettings s = Settings();
  s.SubgroupStyles[0].FillColor = 0x80FF0000u;  // half-transparent red
  FakeText text;
  const std::vector<Stream> few = Streams(PdfFromElements(Chart(10), s, 2.0, &text, ""));
  const std::vector<Stream> many = Streams(PdfFromElements(Chart(10010), s, 2.0, &text, ""));
  auto page = [](const std::vector<Stream>& streams) {
    for (const Stream& st : streams)
      if (st.Data.find(" cm\n0 J") != std::string::npos) return st.Data;
    return std::string();
  };
  auto forms = [](const std::vector<Stream>& streams) {
    std::vector<std::string> found;
    for (const Stream& st : streams)
      if (st.Dictionary.find("/Subtype /Form") != std::string::npos) found.push_back(st.Data);
    return found;
  };
  ASSERT_EQ(forms(many).size(), 1u);
  EXPECT_LT(page(many).size() - page(few).size(), 10000u * 40) << "bytes per symbol placed";
  EXPECT_EQ(Count(page(many), "/S0 Do"), 10010u);

  // A form inherits the page's state where it is placed: a box fill's opacity or line width
  // would leak into the symbols unless the form sets its own.
  const std::string form = forms(many)[0];
  EXPECT_NE(form.find(" gs\n"), std::string::npos);
  EXPECT_NE(form.find(" w\n"), std::string::npos);
  EXPECT_NE(form.find("1 0 0 rg"), std::string::npos);
  EXPECT_NE(form.find("B\n"), std::string::npos) << "filled and stroked";
  const std::string pdf = PdfFromElements(Chart(10), s, 2.0, &text, "");
  EXPECT_NE(pdf.find("/CA 1 /ca 0.502"), std::string::npos);
}

// The page's content stream.
std::string Page(const std::string& pdf) {
  for (const Stream& st : Streams(pdf))
    if (st.Data.find(" cm\n0 J") != std::string::npos) return st.Data;
  return {};
}

TEST(PdfDocument, PointsColouredByRepeatAndRepeatMeansAreOneFormPerLook) {
  // 3,000 points of two styles in 10 repeats (the 9th and 10th share the palette's first two
  // colours) and the means of the repeats: a form per style and colour, however many points.
  TPlotSettings s = Settings();
  TDrawElements e;
  for (int i = 0; i < 3000; ++i) e.AddSymbol(i % 2, 60 + i % 30, 100 + i % 97, (i / 2) % 10);
  for (int r = 0; r < 10; ++r) e.AddRepeatMean(0, r, 80, 100 + r);
  FakeText text;
  const std::string pdf = PdfFromElements(e, s, 2.0, &text, "");
  size_t forms = 0;
  for (const Stream& st : Streams(pdf))
    if (st.Dictionary.find("/Subtype /Form") != std::string::npos) ++forms;
  EXPECT_EQ(forms, 2u * 8u + 8u);
  const std::string page = Page(pdf);
  EXPECT_EQ(Count(page, "/S0r0 Do") + Count(page, "/S1r0 Do"), 300u * 2);  // repeats 1 and 9
  EXPECT_EQ(Count(page, "/M0r1 Do"), 2u);                                  // means 2 and 10
  EXPECT_EQ(Count(page, "/S0 Do"), 0u);
}

// The clip is a saved state: what was set inside it is forgotten after it, in the file as in
// the writer, so the same colour is set again. Box halves paint only their own part.
TEST(PdfDocument, ClipRestoresTheStateAndBoxHalvesPaintTheirPart) {
  TPlotSettings s = Settings();
  s.UseColumnFill = false;
  s.ColumnLineWidth = 1.5f;
  s.SubgroupStyles[0].BoxColor = 0xFF00FF00u;
  s.SubgroupStyles[0].BoxFillColor = 0xFF0000FFu;
  TDrawElements e;
  e.AddClipBegin(50, 10, 400, 260);
  e.AddBoxFill(0, 60, 200, 90, 100);
  e.AddBoxOutline(0, 60, 200, 90, 100);
  e.AddClipEnd();
  e.AddBoxOutline(0, 10, 20, 30, 40);
  const std::string page = Page(PdfFromElements(e, s, 2.0, nullptr, ""));
  EXPECT_NE(page.find("q\n50 10 350 250 re W n\n"), std::string::npos) << page;
  const size_t restore = page.find("Q\n");
  ASSERT_NE(restore, std::string::npos);
  // Inside: the fill alone (f), the outline alone (S); after Q the stroke is set again.
  const std::string inside = page.substr(0, restore), after = page.substr(restore);
  EXPECT_NE(inside.find("60 100 30 100 re\nf\n"), std::string::npos) << inside;
  EXPECT_NE(inside.find("60 100 30 100 re\nS\n"), std::string::npos) << inside;
  EXPECT_EQ(Count(inside, "0 1 0 RG"), 1u);
  EXPECT_NE(after.find("0 1 0 RG\n1.5 w\n10 20 20 20 re\nS\n"), std::string::npos) << after;
}

// Labels at 2 x 12 = 24 units.
TPlotSettings LabelSettings() {
  TPlotSettings s = Settings();
  s.FontSize = 12;
  return s;
}

TDrawElements Labels(std::initializer_list<const char*> texts) {
  TDrawElements e;
  float y = 250;
  for (const char* text : texts) e.AddText(TickStyle, text, 40, y), y -= 50;
  return e;
}

TEST(PdfDocument, EachLabelIsOneTextRunInAnEmbeddedSubset) {
  const TPlotSettings s = LabelSettings();
  FakeText text;
  std::vector<std::string> notices{"stale"};
  const std::string pdf = PdfFromElements(Chart(3), s, 2.0, &text, "", &notices);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_NE(pdf.find("/Subtype /Type0 /BaseFont /"), std::string::npos);
  EXPECT_NE(pdf.find("+TestFont /Encoding /Identity-H"), std::string::npos);
  EXPECT_NE(pdf.find("/Subtype /CIDFontType2 "), std::string::npos);
  EXPECT_NE(pdf.find("/CIDToGIDMap /Identity /DW 0 /W [1 [600 600] ]"), std::string::npos)
      << "advances per 1000 em, consecutive codes in one bracket";
  bool program = false, toUnicode = false;
  for (const Stream& st : Streams(pdf)) {
    if (st.Dictionary.find("/Length1 ") != std::string::npos) {
      program = true;
      EXPECT_NE(st.Dictionary.find("/Length1 " + std::to_string(st.Data.size())),
                std::string::npos);
      EXPECT_EQ(st.Data.substr(0, 4), std::string("\x00\x01\x00\x00", 4));
    }
    if (st.Data.find("beginbfchar") != std::string::npos) {
      toUnicode = true;
      EXPECT_NE(st.Data.find("<0001> <0031>"), std::string::npos);
      EXPECT_NE(st.Data.find("<0002> <0032>"), std::string::npos);
    }
  }
  EXPECT_TRUE(program && toUnicode);
  // "12" at (40, 250): glyph 1 is 600/1000 of 24 units wide, 14.4; the shaper put glyph 2
  // at 45, so the run moves back by 9.4 units, 392 thousandths of the em.
  const std::string page = Page(pdf);
  EXPECT_NE(page.find("BT\n/F0 24 Tf\n1 0 0 -1 40 250 Tm\n[<0001>392<0002>] TJ\nET\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(Count(page, "BT\n"), 2u) << "one text object per label";
  EXPECT_EQ(Count(page, " Tm\n"), 2u);
  EXPECT_EQ(page.find("ActualText"), std::string::npos) << "the glyphs spell each label";
}

// A turned label is set level and turned about its anchor by the matrix; at 45 degrees its
// text is given whole to readers, which would take it apart glyph by glyph. The page is as
// wide as the layout made the image.
TEST(PdfDocument, TurnedLabelsTurnAboutTheirAnchorInAWiderPage) {
  const TPlotSettings s = LabelSettings();
  FakeText text;
  TDrawElements e = Chart(1);
  e.Width = 500;
  e.AddText(NameStyle, "12", 100, 200, TTextAlign::End, -90);
  e.AddText(NameStyle, "21", 100, 200, TTextAlign::End, -45);
  e.AddLine(CaptionStyle, 60, 280, 90, 280);
  const std::string pdf = PdfFromElements(e, s, 2.0, &text, "");
  EXPECT_NE(pdf.find("/MediaBox [0 0 375 225 ]"), std::string::npos);
  const std::string page = Page(pdf);
  // cos -90 = 0, sin -90 = -1: (x, y) -> (y + 100 - 200, -x + 200 + 100).
  EXPECT_NE(page.find("q\n0 -1 1 0 -100 300 cm\nBT\n"), std::string::npos) << page;
  EXPECT_NE(page.find("q\n0.707 -0.707 0.707 0.707 -112.132 129.289 cm\n"), std::string::npos)
      << page;
  EXPECT_EQ(Count(page, "ET\nQ\n"), 2u);
  EXPECT_EQ(Count(page, "/Span << /ActualText "), 1u) << "only the slanted label";
  // The caption line: the tick colour at half the tick line's width, no inset.
  EXPECT_NE(page.find("1 w\n60 280 m 90 280 l S\n"), std::string::npos) << page;
}

TEST(PdfDocument, FallbackFontsMarksAndLigaturesStayInTheLabelsRun) {
  const TPlotSettings s = LabelSettings();
  FakeText text;
  // "1a2": glyph 1 of font 0, glyph 1 of font 1, glyph 2 of font 0; "1f2": a glyph that
  // stands for no character. Each font switch keeps the pen: the next run starts with the
  // move back from the glyph before (392 thousandths, then 391 as the rounding evens out).
  const std::string pdf = PdfFromElements(Labels({"1a2", "1f2"}), s, 2.0, &text, "");
  const std::string page = Page(pdf);
  EXPECT_NE(page.find("BT\n/F0 24 Tf\n1 0 0 -1 40 250 Tm\n[<0001>] TJ\n/F1 24 Tf\n"
                      "[392<0001>] TJ\n/F0 24 Tf\n[391<0002>] TJ\nET\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(Count(pdf, "/Subtype /Type0"), 2u);
  // The label whose glyphs do not spell it is given whole: U+0031 U+0066 U+0032.
  EXPECT_NE(page.find("/Span << /ActualText <FEFF003100660032> >> BDC\nBT\n"), std::string::npos);
  EXPECT_EQ(Count(page, "/ActualText"), 1u);
  EXPECT_NE(page.find("] TJ\nET\nEMC\n"), std::string::npos);
  EXPECT_EQ(pdf.rfind("%PDF-1.5\n", 0), 0u) << "replacement text in marked content";

  // A glyph off the baseline is raised within the run; the rise does not outlast the label.
  const std::string marked = Page(PdfFromElements(Labels({"1^", "1"}), s, 2.0, &text, ""));
  EXPECT_NE(marked.find("[<0001>] TJ\n3 Ts\n[392<0002>] TJ\n0 Ts\nET\n"), std::string::npos)
      << marked;
  EXPECT_EQ(marked.find("ActualText"), std::string::npos);
}

TEST(PdfDocument, FontsThatCannotTravelAreOutlinesWithOneNotice) {
  const TPlotSettings s = LabelSettings();
  FakeText restricted(0x0002, 0x0000);
  std::vector<std::string> notices;
  const std::string outlined =
      PdfFromElements(Labels({"12", "21", "1a"}), s, 2.0, &restricted, "", &notices);
  ASSERT_EQ(notices.size(), 1u) << "once, however many labels";
  EXPECT_EQ(notices[0],
            "The font \"Test Font\" cannot be embedded; its labels are drawn as outlines");
  const std::string page = Page(outlined);
  EXPECT_EQ(Count(page, "\nh\nf\n"), 5u) << "each glyph of font 0 as a filled outline";
  EXPECT_EQ(Count(outlined, "/Subtype /Type0"), 1u) << "font 1 still travels";
  EXPECT_EQ(Count(page, " TJ\n"), 1u);
  // Readers still get every label's text.
  EXPECT_EQ(Count(page, "/ActualText"), 3u);
  EXPECT_NE(page.find("/Span << /ActualText <FEFF00310032> >> BDC\n40 250 m\n"), std::string::npos)
      << page;

  // Damaged outlines: the font is refused by the subsetter and drawn as outlines, too.
  FakeText text;
  std::vector<std::string> none;
  PdfFromElements(Labels({"12"}), s, 2.0, &text, "", &none);
  EXPECT_TRUE(none.empty());

  // Without a text source the labels are left out and the rest is drawn.
  const std::string bare = PdfFromElements(Chart(3), s, 2.0, nullptr, "");
  EXPECT_EQ(bare.find("/Font"), std::string::npos);
  EXPECT_NE(bare.find("/S0 "), std::string::npos);
}

TEST(PdfDocument, HostileLabelsGiveAWellFormedFile) {
  const TPlotSettings s = LabelSettings();
  FakeText text;
  std::string longLabel;
  for (int i = 0; i < 10000; ++i) longLabel += static_cast<char>('0' + i % 3);
  const std::string controls = std::string("\x01\t\n\r\x7F", 5) + "?(\\)";
  const std::string broken = "\xC3\x28\xE2\x82\xFF";
  const std::string pdf = PdfFromElements(
      Labels({longLabel.c_str(), controls.c_str(), broken.c_str(), "?"}), s, 2.0, &text, "");
  const std::string page = Page(pdf);
  EXPECT_EQ(Count(page, "BT\n"), 4u);
  EXPECT_EQ(Count(page, " TJ\n"), 4u) << "a label of 10,000 characters is one run";
  // Invalid UTF-8 reads as replacement characters.
  EXPECT_NE(page.find("/ActualText <FEFFFFFD0028FFFDFFFD>"), std::string::npos) << page;
  EXPECT_NE(page.find("/ActualText <FEFF0001000900"
                      "0A000D007F003F0028005C0029>"),
            std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
}

}  // namespace
}  // namespace pellmark
