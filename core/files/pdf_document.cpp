#include "core/files/pdf_document.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "core/chart/geometry.h"
#include "core/data/format.h"
#include "core/files/pdf_objects.h"

namespace pellmark {

namespace {

// Image units are CSS pixels, 1/96 inch; PDF units are points.
constexpr double PointsPerUnit = 72.0 / 96.0;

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
    if (start == Inherited) state_.Width = -1, state_.AlphaStroke = state_.AlphaFill = Unknown;
  }
  std::string Text;

  void SetPaint(const TPaint& p) {
    if (p.Strokes() && (!state_.StrokeSet || p.Stroke != state_.Stroke)) {
      AppendColor(Text, p.Stroke, "RG");
      state_.Stroke = p.Stroke;
      state_.StrokeSet = true;
    }
    if (p.Strokes() && p.Width != state_.Width) {
      AppendFixed3(Text, p.Width);
      Text += " w\n";
      state_.Width = p.Width;
    }
    if (p.Fills()) SetFill(p.Fill);
    SetAlpha(p.Strokes() ? p.Stroke >> 24 : Known(state_.AlphaStroke),
             p.Fills() ? p.Fill >> 24 : Known(state_.AlphaFill));
  }
  void SetFill(uint32_t fill) {
    if (!state_.FillSet || (fill & 0xFFFFFF) != (state_.Fill & 0xFFFFFF)) {
      AppendColor(Text, fill, "rg");
      state_.FillSet = true;
    }
    state_.Fill = fill;
    SetAlpha(Known(state_.AlphaStroke), fill >> 24);
  }

  // q and Q: the state written since Save is forgotten again at Restore, here as in the reader.
  void Save() {
    Text += "q\n";
    saved_.push_back(state_);
  }
  void Restore() {
    if (saved_.empty()) return;
    Text += "Q\n";
    state_ = saved_.back();
    saved_.pop_back();
  }

 private:
  static constexpr unsigned Unknown = 256;
  static unsigned Known(unsigned alpha) { return alpha == Unknown ? 255 : alpha; }

  void SetAlpha(unsigned stroke, unsigned fill) {
    if (stroke == state_.AlphaStroke && fill == state_.AlphaFill) return;
    Text += alphas_.Name(stroke, fill);
    Text += " gs\n";
    state_.AlphaStroke = stroke;
    state_.AlphaFill = fill;
  }

  struct TState {
    uint32_t Stroke = 0, Fill = 0;
    bool StrokeSet = false, FillSet = false;
    double Width = 1;  // the PDF default
    unsigned AlphaStroke = 255, AlphaFill = 255;
  };
  TAlphaStates& alphas_;
  TState state_;
  std::vector<TState> saved_;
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
      const double h = SquareHalfSide(r);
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

class TPdfBuilder {
 public:
  TPdfBuilder(const TPlotSettings& settings, double fontScale, IPdfTextSource* text)
      : settings_(settings), fontScale_(fontScale), page_(alphas_, TContent::PageDefaults) {
    if (text) fonts_ = std::make_unique<TPdfFonts>(*text);
  }

  std::string Build(const TDrawElements& elements, std::string_view creator,
                    std::vector<std::string>* notices) {
    const int catalog = objects_.Reserve();
    const int pages = objects_.Reserve();
    const int page = objects_.Reserve();
    if (notices) notices->clear();
    // Every label is shaped first, so that each font is subset once with all its glyphs.
    const double labelSize = settings_.FontSize * fontScale_;
    if (fonts_ && labelSize > 0 && (settings_.TickColor >> 24) != 0) {
      for (const TDrawElement& e : elements.Items)
        if (e.Kind == TDrawElementKind::dkText && !e.Text.empty())
          labels_.push_back(fonts_->AddLabel(e, labelSize));
      fonts_->Embed(objects_);
      if (notices) *notices = fonts_->Notices();
    }

    std::string& s = page_.Text;
    s.reserve(elements.Items.size() * 40 + 1024);
    const double width = ImageWidth(elements, settings_), height = ImageHeight(elements, settings_);
    // Image units with y down, as every other output draws them.
    AppendNumbers(s, {PointsPerUnit, 0, 0, -PointsPerUnit, 0, height * PointsPerUnit});
    s += "cm\n0 J 0 j 4 M\n";
    if (settings_.BackgroundColor != 0) {
      page_.SetFill(settings_.BackgroundColor);
      AppendNumbers(s, {0, 0, width, height});
      s += "re\nf\n";
    }
    for (const TDrawElement& e : elements.Items) Draw(e);

    const int content = objects_.AddStream("", s);
    std::string resources = "<< /ProcSet [/PDF /Text] " + alphas_.Resource();
    if (!symbols_.empty()) {
      resources += "/XObject << ";
      for (const auto& [key, object] : symbols_) {
        AppendSymbolName(resources, key);
        resources += ' ';
        AppendInt(resources, object);
        resources += " 0 R ";
      }
      resources += ">> ";
    }
    if (fonts_) resources += fonts_->Resource();
    resources += ">>";

    std::string p = "<< /Type /Page /Parent ";
    AppendInt(p, pages);
    p += " 0 R /MediaBox [0 0 ";
    AppendNumbers(p, {width * PointsPerUnit, height * PointsPerUnit});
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
    return objects_.File(catalog, info, fonts_ ? fonts_->MinorVersion() : 4);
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
      case CaptionStyle:
        return TPaint{s.TickColor, CaptionLineWidth(s), 0};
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
      case TDrawElementKind::dkBoxFill:
        return TPaint{0, 0, s.UseColumnFill ? s.ColumnFillColor : style->BoxFillColor};
      case TDrawElementKind::dkBoxOutline:
        return TPaint{style->BoxColor, s.ColumnLineWidth, 0};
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
      case TDrawElementKind::dkBox:
      case TDrawElementKind::dkBoxFill:
      case TDrawElementKind::dkBoxOutline: {
        const std::optional<TPaint> paint = PaintOf(e);
        if (!paint || !paint->Op()) return;
        page_.SetPaint(*paint);
        const double x = std::min(e.X1, e.X2), y = std::min(e.Y1, e.Y2);
        AppendNumbers(s, {x, y, std::fabs(double(e.X2) - e.X1), std::fabs(double(e.Y2) - e.Y1)});
        s += "re\n";
        s += paint->Op();
        return;
      }
      case TDrawElementKind::dkSymbol:
      case TDrawElementKind::dkRepeatMean: {
        const TSymbolKey key = KeyOf(e);
        const int object = SymbolObject(e, key);
        if (object == 0) return;
        s += "q 1 0 0 1 ";
        AppendNumbers(s, {double(e.X1), double(e.Y1)});
        s += "cm ";
        AppendSymbolName(s, key);
        s += " Do Q\n";
        return;
      }
      case TDrawElementKind::dkText:
        DrawLabel(e);
        return;
      case TDrawElementKind::dkClipBegin: {
        page_.Save();
        const double x = std::min(e.X1, e.X2), y = std::min(e.Y1, e.Y2);
        AppendNumbers(s, {x, y, std::fabs(double(e.X2) - e.X1), std::fabs(double(e.Y2) - e.Y1)});
        s += "re W n\n";
        return;
      }
      case TDrawElementKind::dkClipEnd:
        page_.Restore();
        return;
      default:
        return;
    }
  }

  // A symbol form per look: the style's, or the style's shape in a repeat's colour (one per
  // palette entry, however many repeats share it), or a repeat's mean.
  using TSymbolKey = std::tuple<bool, int32_t, int32_t>;  // mean, style, palette entry or -1
  static TSymbolKey KeyOf(const TDrawElement& e) {
    return {e.Kind == TDrawElementKind::dkRepeatMean, e.Index,
            e.Repeat < 0 ? -1 : e.Repeat % RepeatColorCount};
  }
  static void AppendSymbolName(std::string& s, const TSymbolKey& key) {
    const auto& [mean, index, colour] = key;
    s += mean ? "/M" : "/S";
    AppendInt(s, index);
    if (colour >= 0) {
      s += 'r';
      AppendInt(s, colour);
    }
  }

  // The form that draws the symbol around (0, 0); 0 when it draws nothing.
  int SymbolObject(const TDrawElement& e, const TSymbolKey& key) {
    auto it = symbols_.find(key);
    if (it != symbols_.end()) return it->second;
    int object = 0;
    TSymbolLook look;
    const bool known = SymbolLookOf(e, settings_, look);
    const TPaint paint{known ? look.Stroke : 0, look.StrokeWidth, known ? look.Fill : 0};
    if (known && KnownShape(look.Shape) && paint.Op() && look.Radius > 0) {
      TAlphaStates alphas;
      TContent form(alphas, TContent::Inherited);
      form.Text = "0 J 0 j 4 M\n";
      form.SetPaint(paint);
      const double r = look.Radius;
      AppendShape(form.Text, look.Shape, 0, 0, r);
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
    symbols_.emplace(key, object);
    return object;
  }

  void DrawLabel(const TDrawElement& e) {
    // The labels were shaped in this order before the page was begun.
    if (nextLabel_ >= labels_.size() || e.Text.empty()) return;
    page_.SetFill(settings_.TickColor);
    fonts_->ShowLabel(page_.Text, labels_[nextLabel_++]);
  }

  const TPlotSettings& settings_;
  const double fontScale_;
  std::unique_ptr<TPdfFonts> fonts_;
  std::vector<size_t> labels_;
  size_t nextLabel_ = 0;
  TPdfObjects objects_;
  TAlphaStates alphas_;
  TContent page_;
  std::map<TSymbolKey, int> symbols_;
};

}  // namespace

std::string PdfFromElements(const TDrawElements& elements, const TPlotSettings& settings,
                            double fontScale, IPdfTextSource* text, std::string_view creator,
                            std::vector<std::string>* notices) {
  if (settings.Width <= 0 || settings.Height <= 0)
    throw std::runtime_error("the chart has no area");
  return TPdfBuilder(settings, fontScale, text).Build(elements, creator, notices);
}

}  // namespace pellmark
