#include "core/files/pdf_document.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "tests/core/test_font.h"

namespace pellmark {
namespace {

// Labels in the test font: "1" is glyph 1, "2" glyph 2, anything else glyph 3, 5 units apart.
class FakeText final : public IPdfTextSource {
 public:
  explicit FakeText(uint16_t fsType = 0) : tables_(test_font::Tables(fsType)) {}
  std::vector<TPdfGlyphRun> LabelRuns(const TDrawElement& label, double pixelSize) override {
    TPdfGlyphRun run;
    run.PixelSize = pixelSize;
    float x = label.X1;
    for (char c : label.Text) {
      const uint16_t id = c == '1' ? 1 : c == '2' ? 2 : 3;
      run.Glyphs.push_back({id, x, label.Y1, std::u16string(1, static_cast<char16_t>(c))});
      x += 5;
    }
    return {run};
  }
  std::string FontTable(int, std::string_view tag) override {
    auto it = tables_.find(std::string(tag));
    return it == tables_.end() ? std::string() : it->second;
  }
  std::string FontFamily(int) override { return "Test Font"; }
  std::vector<TPdfPathOp> GlyphOutline(int, uint16_t, double) override {
    return {{TPdfPathOp::Move, {0}, {0}},
            {TPdfPathOp::Line, {4}, {0}},
            {TPdfPathOp::Line, {4}, {-6}},
            {TPdfPathOp::Close, {}, {}}};
  }

 private:
  std::map<std::string, std::string> tables_;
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

TEST(PdfDocument, LabelsAreTextInAnEmbeddedSubsetOrOutlinesWhenTheLicenceSaysSo) {
  const TPlotSettings s = Settings();
  FakeText text;
  const std::string pdf = PdfFromElements(Chart(3), s, 2.0, &text, "");
  const std::vector<Stream> streams = Streams(pdf);
  EXPECT_NE(pdf.find("/Subtype /Type0 /BaseFont /"), std::string::npos);
  EXPECT_NE(pdf.find("+TestFont /Encoding /Identity-H"), std::string::npos);
  EXPECT_NE(pdf.find("/W [1 [600] 2 [600] ]"), std::string::npos) << "advances per 1000 em";
  bool program = false, toUnicode = false, shown = false;
  for (const Stream& st : streams) {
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
    if (st.Data.find(" Tf\n") != std::string::npos) {
      shown = true;
      EXPECT_NE(st.Data.find("/F0 "), std::string::npos);
      EXPECT_NE(st.Data.find("1 0 0 -1 40 250 Tm <0001> Tj\n1 0 0 -1 45 250 Tm <0002> Tj"),
                std::string::npos);
    }
  }
  EXPECT_TRUE(program && toUnicode && shown);

  FakeText restricted(0x0002);
  const std::string outlined = PdfFromElements(Chart(3), s, 2.0, &restricted, "");
  EXPECT_EQ(outlined.find("/Font"), std::string::npos);
  const std::vector<Stream> outlinedStreams = Streams(outlined);
  size_t glyphs = 0;
  for (const Stream& st : outlinedStreams) {
    EXPECT_EQ(st.Data.find(" Tj"), std::string::npos);
    glyphs += Count(st.Data, "\nh\nf\n");
  }
  EXPECT_EQ(glyphs, 4u) << "each glyph of the two labels as a filled outline";

  // Without a text source the labels are left out and the rest is drawn.
  const std::string bare = PdfFromElements(Chart(3), s, 2.0, nullptr, "");
  EXPECT_EQ(bare.find("/Font"), std::string::npos);
  EXPECT_NE(bare.find("/S0 "), std::string::npos);
}

}  // namespace
}  // namespace pellmark
