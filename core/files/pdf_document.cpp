#include "core/files/pdf_document.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/chart/geometry.h"
#include "core/data/format.h"
#include "core/files/truetype.h"

namespace pellmark {

namespace {

// Image units are CSS pixels, 1/96 inch; PDF units are points.
constexpr double PointsPerUnit = 72.0 / 96.0;

void AppendInt(std::string& s, long long v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, res.ptr);
}

void AppendNumbers(std::string& s, std::initializer_list<double> values) {
  for (double v : values) {
    AppendFixed3(s, v);
    s += ' ';
  }
}

void AppendHex4(std::string& s, unsigned v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) s += kHex[(v >> shift) & 15];
}

// A string literal of the PDF syntax: the delimiters escaped, anything outside printable
// ASCII dropped (the names written here are ASCII).
std::string PdfString(std::string_view text) {
  std::string s = "(";
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') s += '\\';
    if (c >= ' ' && c < 127) s += c;
  }
  return s + ")";
}

std::string Deflate(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("the PDF content could not be compressed");
  out.resize(size);
  return out;
}

// The file's objects, numbered from 1 in the order they are added.
class TPdfObjects {
 public:
  int Reserve() {
    objects_.emplace_back();
    return static_cast<int>(objects_.size());
  }
  void Set(int number, std::string body) {
    objects_[static_cast<size_t>(number - 1)] = std::move(body);
  }
  int Add(std::string body) {
    const int n = Reserve();
    Set(n, std::move(body));
    return n;
  }
  // A stream, compressed unless told otherwise; dictionary holds the entries besides Length
  // and Filter.
  int AddStream(std::string_view dictionary, std::string_view data, bool compress = true) {
    const std::string packed = compress ? Deflate(data) : std::string(data);
    std::string body = "<< ";
    body += dictionary;
    body += " /Length ";
    AppendInt(body, static_cast<long long>(packed.size()));
    body += compress ? " /Filter /FlateDecode >>\nstream\n" : " >>\nstream\n";
    body += packed;
    body += "\nendstream";
    return Add(std::move(body));
  }

  std::string File(int catalog, int info) const {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects_.size(); ++i) {
      offsets.push_back(out.size());
      AppendInt(out, static_cast<long long>(i + 1));
      out += " 0 obj\n";
      out += objects_[i];
      out += "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 ";
    AppendInt(out, static_cast<long long>(objects_.size() + 1));
    out += "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
      char buf[24];
      auto res = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(offset));
      out.append(10 - static_cast<size_t>(res.ptr - buf), '0');
      out.append(buf, res.ptr);
      out += " 00000 n \n";
    }
    out += "trailer\n<< /Size ";
    AppendInt(out, static_cast<long long>(objects_.size() + 1));
    out += " /Root ";
    AppendInt(out, catalog);
    out += " 0 R /Info ";
    AppendInt(out, info);
    out += " 0 R >>\nstartxref\n";
    AppendInt(out, static_cast<long long>(xref));
    out += "\n%%EOF\n";
    return out;
  }

 private:
  std::vector<std::string> objects_;
};

// Colour components as fractions; alpha goes to a graphics state of its own.
void AppendColor(std::string& s, uint32_t color, const char* op) {
  for (int shift : {16, 8, 0}) {
    AppendFixed3(s, static_cast<double>((color >> shift) & 0xFF) / 255.0);
    s += ' ';
  }
  s += op;
  s += '\n';
}

// Stroke and fill of one drawing: a colour of 0 or a width of 0 or less draws no stroke, a
// fill of 0 no fill, as the raster painter has it.
struct TPaint {
  uint32_t Stroke = 0;
  double Width = 0;
  uint32_t Fill = 0;
  bool Strokes() const { return Stroke != 0 && Width > 0; }
  bool Fills() const { return Fill != 0; }
  const char* Op() const {
    return Strokes() ? (Fills() ? "B\n" : "S\n") : (Fills() ? "f\n" : nullptr);
  }
};

// Opacities as graphics states, one per pair in use by a content stream (the page, a form).
class TAlphaStates {
 public:
  // The name of the state for the two alphas (0..255).
  std::string Name(unsigned strokeAlpha, unsigned fillAlpha) {
    const auto key = std::make_pair(strokeAlpha, fillAlpha);
    auto it = names_.find(key);
    if (it == names_.end()) {
      std::string name = "/A";
      AppendInt(name, static_cast<long long>(names_.size()));
      it = names_.emplace(key, name).first;
    }
    return it->second;
  }
  std::string Resource() const {
    if (names_.empty()) return {};
    std::string s = "/ExtGState << ";
    for (const auto& [alphas, name] : names_) {
      s += name;
      s += " << /CA ";
      AppendFixed3(s, alphas.first / 255.0);
      s += " /ca ";
      AppendFixed3(s, alphas.second / 255.0);
      s += " >> ";
    }
    return s + ">> ";
  }

 private:
  std::map<std::pair<unsigned, unsigned>, std::string> names_;
};

// The drawing state of a content stream, written only where it changes. A form XObject
// inherits the state of the page where it is placed (an opacity, a line width), so there
// nothing is taken for granted.
class TContent {
 public:
  enum TStart { PageDefaults, Inherited };
  TContent(TAlphaStates& alphas, TStart start) : alphas_(alphas) {
    if (start == Inherited) width_ = -1, alphaStroke_ = alphaFill_ = Unknown;
  }
  std::string Text;

  void SetPaint(const TPaint& p) {
    if (p.Strokes() && (!strokeSet_ || p.Stroke != stroke_)) {
      AppendColor(Text, p.Stroke, "RG");
      stroke_ = p.Stroke;
      strokeSet_ = true;
    }
    if (p.Strokes() && p.Width != width_) {
      AppendFixed3(Text, p.Width);
      Text += " w\n";
      width_ = p.Width;
    }
    if (p.Fills()) SetFill(p.Fill);
    SetAlpha(p.Strokes() ? p.Stroke >> 24 : Known(alphaStroke_),
             p.Fills() ? p.Fill >> 24 : Known(alphaFill_));
  }
  void SetFill(uint32_t fill) {
    if (!fillSet_ || (fill & 0xFFFFFF) != (fill_ & 0xFFFFFF)) {
      AppendColor(Text, fill, "rg");
      fillSet_ = true;
    }
    fill_ = fill;
    SetAlpha(Known(alphaStroke_), fill >> 24);
  }

 private:
  static constexpr unsigned Unknown = 256;
  static unsigned Known(unsigned alpha) { return alpha == Unknown ? 255 : alpha; }

  void SetAlpha(unsigned stroke, unsigned fill) {
    if (stroke == alphaStroke_ && fill == alphaFill_) return;
    Text += alphas_.Name(stroke, fill);
    Text += " gs\n";
    alphaStroke_ = stroke;
    alphaFill_ = fill;
  }

  TAlphaStates& alphas_;
  uint32_t stroke_ = 0, fill_ = 0;
  bool strokeSet_ = false, fillSet_ = false;
  double width_ = 1;  // the PDF default
  unsigned alphaStroke_ = 255, alphaFill_ = 255;
};

constexpr double Kappa = 0.5522847498307936;  // a quarter circle as one cubic Bézier

void AppendShape(std::string& s, TSymbolShape shape, float x, float y, double r) {
  switch (shape) {
    case TSymbolShape::ssCircle: {
      const double k = Kappa * r;
      AppendNumbers(s, {x + r, double(y)});
      s += "m\n";
      AppendNumbers(s, {x + r, y + k, x + k, y + r, double(x), y + r});
      s += "c\n";
      AppendNumbers(s, {x - k, y + r, x - r, y + k, x - r, double(y)});
      s += "c\n";
      AppendNumbers(s, {x - r, y - k, x - k, y - r, double(x), y - r});
      s += "c\n";
      AppendNumbers(s, {x + k, y - r, x + r, y - k, x + r, double(y)});
      s += "c\nh\n";
      break;
    }
    case TSymbolShape::ssSquare: {
      // The square's side is 0.8 of the symbol size, so it looks as heavy as the circle.
      const double h = 0.8 * r;
      AppendNumbers(s, {x - h, y - h, 2 * h, 2 * h});
      s += "re\n";
      break;
    }
    case TSymbolShape::ssDiamond:
    case TSymbolShape::ssTriangle: {
      const int n = shape == TSymbolShape::ssDiamond ? 4 : 3;
      const TPointFs points = GetSymbolPolygon(n, x, y, static_cast<float>(r));
      for (int i = 0; i < n; ++i) {
        const TPointF& p = points[static_cast<size_t>(i)];
        AppendNumbers(s, {double(p.X), double(p.Y)});
        s += i == 0 ? "m\n" : "l\n";
      }
      s += "h\n";
      break;
    }
    default:
      break;
  }
}

bool KnownShape(TSymbolShape shape) {
  return shape == TSymbolShape::ssCircle || shape == TSymbolShape::ssSquare ||
         shape == TSymbolShape::ssDiamond || shape == TSymbolShape::ssTriangle;
}

// One embedded font: the glyphs drawn with it and the characters they stand for.
struct TUsedFont {
  std::optional<TTrueTypeFont> Program;  // nothing: drawn as outlines
  std::string Name;
  std::map<uint16_t, std::u16string> Glyphs;
};

std::string SubsetTag(const TUsedFont& font, int number) {
  // Six capitals that differ between subsets, and stay the same from run to run so that the
  // file does.
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(number);
  for (char c : font.Name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  for (const auto& entry : font.Glyphs) h = (h ^ entry.first) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
  return tag + "+";
}

std::string ToUnicodeCMap(const std::map<uint16_t, std::u16string>& glyphs) {
  std::string s =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint16_t, const std::u16string*>> entries;
  for (const auto& [glyph, text] : glyphs)
    if (!text.empty()) entries.emplace_back(glyph, &text);
  for (size_t i = 0; i < entries.size(); i += 100) {
    const size_t n = std::min<size_t>(100, entries.size() - i);
    AppendInt(s, static_cast<long long>(n));
    s += " beginbfchar\n";
    for (size_t j = i; j < i + n; ++j) {
      s += '<';
      AppendHex4(s, entries[j].first);
      s += "> <";
      for (char16_t unit : *entries[j].second) AppendHex4(s, unit);
      s += ">\n";
    }
    s += "endbfchar\n";
  }
  return s + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The Type 0 font of a TrueType subset, addressed by glyph number; returns its object.
int AddFont(TPdfObjects& objects, const TUsedFont& font, int number) {
  const TTrueTypeFont& program = *font.Program;
  const TTrueTypeMetrics& m = program.Metrics();
  std::set<uint16_t> ids;
  for (const auto& entry : font.Glyphs) ids.insert(entry.first);
  const double unit = 1000.0 / m.UnitsPerEm;
  const std::string name = "/" + SubsetTag(font, number) + font.Name;

  const std::string file = program.Subset(ids);
  std::string dict = "/Length1 ";
  AppendInt(dict, static_cast<long long>(file.size()));
  const int fontFile = objects.AddStream(dict, file);

  std::string d = "<< /Type /FontDescriptor /FontName " + name + " /Flags ";
  AppendInt(d, 32 + (m.FixedPitch ? 1 : 0) + (m.Italic ? 64 : 0));
  d += " /FontBBox [";
  AppendNumbers(d, {m.XMin * unit, m.YMin * unit, m.XMax * unit, m.YMax * unit});
  d += "] /ItalicAngle ";
  AppendFixed3(d, m.ItalicAngle);
  d += " /Ascent ";
  AppendFixed3(d, m.Ascent * unit);
  d += " /Descent ";
  AppendFixed3(d, m.Descent * unit);
  d += " /CapHeight ";
  AppendFixed3(d, m.CapHeight * unit);
  d += " /StemV 80 /FontFile2 ";
  AppendInt(d, fontFile);
  d += " 0 R >>";
  const int descriptor = objects.Add(std::move(d));

  std::string c = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                  " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                  " /FontDescriptor ";
  AppendInt(c, descriptor);
  c += " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
  for (uint16_t id : ids) {
    AppendInt(c, id);
    c += " [";
    AppendFixed3(c, program.Advance(id) * unit);
    c += "] ";
  }
  c += "] >>";
  const int cidFont = objects.Add(std::move(c));
  const int toUnicode = objects.AddStream("", ToUnicodeCMap(font.Glyphs));

  std::string t = "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                  " /Encoding /Identity-H /DescendantFonts [";
  AppendInt(t, cidFont);
  t += " 0 R] /ToUnicode ";
  AppendInt(t, toUnicode);
  t += " 0 R >>";
  return objects.Add(std::move(t));
}

std::string FontName(IPdfTextSource& text, int font, const TTrueTypeFont* program) {
  std::string name = program ? program->Metrics().PostScriptName : std::string();
  if (name.empty()) {
    for (char c : text.FontFamily(font))
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
        name += c;
  }
  return name.empty() ? "Font" : name;
}

class TPdfBuilder {
 public:
  TPdfBuilder(const TPlotSettings& settings, double fontScale, IPdfTextSource* text)
      : settings_(settings),
        fontScale_(fontScale),
        text_(text),
        page_(alphas_, TContent::PageDefaults) {}

  std::string Build(const TDrawElements& elements, std::string_view creator) {
    const int catalog = objects_.Reserve();
    const int pages = objects_.Reserve();
    const int page = objects_.Reserve();

    std::string& s = page_.Text;
    s.reserve(elements.Items.size() * 40 + 1024);
    // Image units with y down, as every other output draws them.
    AppendNumbers(s, {PointsPerUnit, 0, 0, -PointsPerUnit, 0, settings_.Height * PointsPerUnit});
    s += "cm\n0 J 0 j 4 M\n";
    if (settings_.BackgroundColor != 0) {
      page_.SetFill(settings_.BackgroundColor);
      AppendNumbers(s, {0, 0, double(settings_.Width), double(settings_.Height)});
      s += "re\nf\n";
    }
    for (const TDrawElement& e : elements.Items) Draw(e);

    const int content = objects_.AddStream("", s);
    std::string resources = "<< /ProcSet [/PDF /Text] " + alphas_.Resource();
    if (!symbols_.empty()) {
      resources += "/XObject << ";
      for (const auto& [index, object] : symbols_) {
        resources += "/S";
        AppendInt(resources, index);
        resources += ' ';
        AppendInt(resources, object);
        resources += " 0 R ";
      }
      resources += ">> ";
    }
    std::string fontResources;
    for (auto& [number, font] : fonts_) {
      if (!font.Program || font.Glyphs.empty()) continue;
      fontResources += "/F";
      AppendInt(fontResources, number);
      fontResources += ' ';
      AppendInt(fontResources, AddFont(objects_, font, number));
      fontResources += " 0 R ";
    }
    if (!fontResources.empty()) resources += "/Font << " + fontResources + ">> ";
    resources += ">>";

    std::string p = "<< /Type /Page /Parent ";
    AppendInt(p, pages);
    p += " 0 R /MediaBox [0 0 ";
    AppendNumbers(p, {settings_.Width * PointsPerUnit, settings_.Height * PointsPerUnit});
    p += "] /Resources " + resources + " /Contents ";
    AppendInt(p, content);
    p += " 0 R >>";
    objects_.Set(page, std::move(p));
    std::string kids = "<< /Type /Pages /Kids [";
    AppendInt(kids, page);
    kids += " 0 R] /Count 1 >>";
    objects_.Set(pages, std::move(kids));
    std::string root = "<< /Type /Catalog /Pages ";
    AppendInt(root, pages);
    root += " 0 R >>";
    objects_.Set(catalog, std::move(root));
    const int info = objects_.Add("<< /Title (Chart) /Creator " + PdfString(creator) +
                                  " /Producer " + PdfString(creator) + " >>");
    return objects_.File(catalog, info);
  }

 private:
  const TSubgroupDataSetsStyle* StyleOf(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= settings_.SubgroupStyles.size()) return nullptr;
    return &settings_.SubgroupStyles[static_cast<size_t>(index)];
  }

  std::optional<TPaint> PaintOf(const TDrawElement& e) const {
    const TPlotSettings& s = settings_;
    switch (e.Index) {
      case AxisStyle:
        return TPaint{s.AxisColor, s.AxisLineWidth, 0};
      case TickStyle:
        return TPaint{s.TickColor, s.TickLineWidth, 0};
      case GridStyle:
        return TPaint{s.GridColor, s.GridLineWidth, 0};
      default:
        break;
    }
    const TSubgroupDataSetsStyle* style = StyleOf(e.Index);
    if (!style) return std::nullopt;
    switch (e.Kind) {
      case TDrawElementKind::dkLine:
        return TPaint{style->Color, s.SymbolLineWidth, 0};
      case TDrawElementKind::dkErrorBar:
        return TPaint{style->ErrorBarColor, s.ErrorBarLineWidth, 0};
      case TDrawElementKind::dkSymbol:
        return TPaint{style->Color, s.SymbolLineWidth, style->FillColor};
      case TDrawElementKind::dkBox:
        return TPaint{style->BoxColor, s.ColumnLineWidth,
                      s.UseColumnFill ? s.ColumnFillColor : style->BoxFillColor};
      default:
        return std::nullopt;
    }
  }

  void Draw(const TDrawElement& e) {
    std::string& s = page_.Text;
    switch (e.Kind) {
      case TDrawElementKind::dkLine:
      case TDrawElementKind::dkErrorBar: {
        const std::optional<TPaint> paint = PaintOf(e);
        if (!paint || !paint->Strokes()) return;
        page_.SetPaint({paint->Stroke, paint->Width, 0});
        double x1 = e.X1, y1 = e.Y1, x2 = e.X2, y2 = e.Y2;
        // Subgroup lines stop half a stroke short of their ends, as in the raster painter.
        const double length = std::hypot(x2 - x1, y2 - y1);
        if (e.Index >= 0 && length > 0) {
          const double dx = (x2 - x1) * (paint->Width / 2 / length);
          const double dy = (y2 - y1) * (paint->Width / 2 / length);
          x1 += dx, y1 += dy, x2 -= dx, y2 -= dy;
        }
        AppendNumbers(s, {x1, y1});
        s += "m ";
        AppendNumbers(s, {x2, y2});
        s += "l S\n";
        return;
      }
      case TDrawElementKind::dkBox: {
        const std::optional<TPaint> paint = PaintOf(e);
        if (!paint || !paint->Op()) return;
        page_.SetPaint(*paint);
        const double x = std::min(e.X1, e.X2), y = std::min(e.Y1, e.Y2);
        AppendNumbers(s, {x, y, std::fabs(double(e.X2) - e.X1), std::fabs(double(e.Y2) - e.Y1)});
        s += "re\n";
        s += paint->Op();
        return;
      }
      case TDrawElementKind::dkSymbol: {
        const int object = SymbolObject(e.Index);
        if (object == 0) return;
        s += "q 1 0 0 1 ";
        AppendNumbers(s, {double(e.X1), double(e.Y1)});
        s += "cm /S";
        AppendInt(s, e.Index);
        s += " Do Q\n";
        return;
      }
      case TDrawElementKind::dkText:
        DrawLabel(e);
        return;
      default:
        return;
    }
  }

  // The form that draws the symbol of a subgroup style around (0, 0); 0 when it draws nothing.
  int SymbolObject(int32_t index) {
    auto it = symbols_.find(index);
    if (it != symbols_.end()) return it->second;
    int object = 0;
    const TSubgroupDataSetsStyle* style = StyleOf(index);
    const TPaint paint{style ? style->Color : 0, settings_.SymbolLineWidth,
                       style ? style->FillColor : 0};
    if (style && KnownShape(style->Symbol) && paint.Op() && style->Size > 0) {
      TAlphaStates alphas;
      TContent form(alphas, TContent::Inherited);
      form.Text = "0 J 0 j 4 M\n";
      form.SetPaint(paint);
      const double r = style->Size / 2.0;
      AppendShape(form.Text, style->Symbol, 0, 0, r);
      form.Text += paint.Op();
      // A mitred corner reaches at most one pen width beyond the outline (the triangle's).
      const double reach = r + (paint.Strokes() ? paint.Width : 0) + 1;
      std::string dict = "/Type /XObject /Subtype /Form /BBox [";
      AppendNumbers(dict, {-reach, -reach, reach, reach});
      dict += "] /Resources << " + alphas.Resource() + ">>";
      // A viewer reads the form again at every place it is drawn: a few bytes left
      // uncompressed spare it as many decompressions.
      object = objects_.AddStream(dict, form.Text, false);
    }
    symbols_.emplace(index, object);
    return object;
  }

  void DrawLabel(const TDrawElement& e) {
    const double size = settings_.FontSize * fontScale_;
    if (!text_ || !(size > 0) || e.Text.empty()) return;
    std::string& s = page_.Text;
    const std::vector<TPdfGlyphRun> runs = text_->LabelRuns(e, size);
    page_.SetFill(settings_.TickColor);
    if ((settings_.TickColor >> 24) == 0) return;
    for (const TPdfGlyphRun& run : runs) {
      TUsedFont& font = Font(run.Font);
      if (!font.Program) {
        // Outlines in place of text: the look stays, only copying the text is lost.
        for (const TPdfGlyph& g : run.Glyphs) {
          bool any = false;
          for (const TPdfPathOp& op : text_->GlyphOutline(run.Font, g.Id, run.PixelSize)) {
            switch (op.Kind) {
              case TPdfPathOp::Move:
                AppendNumbers(s, {g.X + op.X[0], g.Y + op.Y[0]});
                s += "m\n";
                break;
              case TPdfPathOp::Line:
                AppendNumbers(s, {g.X + op.X[0], g.Y + op.Y[0]});
                s += "l\n";
                break;
              case TPdfPathOp::Cubic:
                for (int i = 0; i < 3; ++i) AppendNumbers(s, {g.X + op.X[i], g.Y + op.Y[i]});
                s += "c\n";
                break;
              case TPdfPathOp::Close:
                s += "h\n";
                break;
            }
            any = true;
          }
          if (any) s += "f\n";
        }
        continue;
      }
      s += "BT\n/F";
      AppendInt(s, run.Font);
      s += ' ';
      AppendFixed3(s, run.PixelSize);
      s += " Tf\n";
      for (const TPdfGlyph& g : run.Glyphs) {
        if (g.Id >= font.Program->Metrics().GlyphCount) continue;
        // Each glyph at the place the shaper gave it; the text matrix turns y back up.
        s += "1 0 0 -1 ";
        AppendNumbers(s, {double(g.X), double(g.Y)});
        s += "Tm <";
        AppendHex4(s, g.Id);
        s += "> Tj\n";
        std::u16string& known = font.Glyphs[g.Id];
        if (known.empty()) known = g.Text;
      }
      s += "ET\n";
    }
  }

  TUsedFont& Font(int number) {
    auto it = fonts_.find(number);
    if (it != fonts_.end()) return it->second;
    TUsedFont font;
    std::optional<TTrueTypeFont> program = TTrueTypeFont::Read(
        [this, number](std::string_view tag) { return text_->FontTable(number, tag); });
    if (program && program->Metrics().Embeddable) font.Program = std::move(program);
    font.Name = FontName(*text_, number, font.Program ? &*font.Program : nullptr);
    return fonts_.emplace(number, std::move(font)).first->second;
  }

  const TPlotSettings& settings_;
  const double fontScale_;
  IPdfTextSource* text_;
  TPdfObjects objects_;
  TAlphaStates alphas_;
  TContent page_;
  std::map<int32_t, int> symbols_;
  std::map<int, TUsedFont> fonts_;
};

}  // namespace

std::string PdfFromElements(const TDrawElements& elements, const TPlotSettings& settings,
                            double fontScale, IPdfTextSource* text, std::string_view creator) {
  if (settings.Width <= 0 || settings.Height <= 0)
    throw std::runtime_error("the chart has no area");
  return TPdfBuilder(settings, fontScale, text).Build(elements, creator);
}

}  // namespace pellmark
