#include "render/pdf.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "core/chart/layout.h"
#include "core/files/atomic_file.h"
#include "core/files/pdf_document.h"
#include "core/version.h"
#include "render/qt_text_measurer.h"
#include "render/raster_style.h"

namespace pellmark {

namespace {

// The family without the foundry Qt adds where several foundries offer it ("Nimbus Sans
// [urw]").
QString PlainFamily(const QString& family) {
  const qsizetype bracket = family.indexOf(QLatin1String(" ["));
  return bracket > 0 && family.endsWith(']') ? family.left(bracket) : family;
}

bool HasTables(const QRawFont& font) { return !font.fontTable("head").isEmpty(); }

// Labels shaped by Qt exactly as the raster painter shapes them (same font, same 72 dpi
// device, same placement), with the font files Qt found for them.
class TQtPdfText final : public IPdfTextSource {
 public:
  explicit TQtPdfText(const TPlotSettings& settings) : settings_(settings) {
    SetPixelResolution(device_);
  }

  std::vector<TPdfGlyphRun> LabelRuns(const TDrawElement& label, double pixelSize) override {
    if (!fontReady_ || fontSize_ != pixelSize) {
      font_ = MakePixelFont(settings_.FontName, pixelSize);
      metrics_ = QFontMetricsF(font_, &device_);
      exponentFont_ = MakePixelFont(settings_.FontName, pixelSize * ExponentSizeFactor);
      exponentMetrics_ = QFontMetricsF(exponentFont_, &device_);
      fontSize_ = pixelSize;
      fontReady_ = true;
    }
    const QString text = QString::fromStdString(label.Text);
    const QString exponent = QString::fromStdString(label.Exponent);
    const double advance = metrics_.horizontalAdvance(text);
    const double width =
        advance + (exponent.isEmpty() ? 0.0 : exponentMetrics_.horizontalAdvance(exponent));
    const QPointF origin = LabelOrigin(label, settings_.FontSize, width, metrics_);
    std::vector<TPdfGlyphRun> runs = TextRuns(text, font_, origin);
    // The exponent as the raster painter draws it: smaller, raised, right after the text.
    if (!exponent.isEmpty())
      for (TPdfGlyphRun& run :
           TextRuns(exponent, exponentFont_, origin + QPointF(advance, -pixelSize * ExponentRise)))
        runs.push_back(std::move(run));
    return runs;
  }

 private:
  // The glyph runs of one line of text in font with its baseline origin at origin.
  std::vector<TPdfGlyphRun> TextRuns(const QString& text, const QFont& labelFont, QPointF origin) {
    QTextLayout layout(text, labelFont, &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
      layout.endLayout();
      return {};
    }
    line.setPosition(QPointF(0, 0));
    layout.endLayout();

    std::vector<TPdfGlyphRun> runs;
    for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
      const QRawFont raw = glyphRun.rawFont();
      const int number = FontNumber(raw);
      const TFont& font = fonts_[static_cast<size_t>(number)];
      // The characters behind each glyph, for copying text out of the file, where one
      // character makes one glyph; the writer gives the label's whole text where that is
      // not enough.
      QHash<quint32, QString> characters;
      for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        const QList<quint32> found = raw.glyphIndexesForString(character);
        // Glyph 0 stands for any character the font lacks, so it stands for none.
        if (found.size() == 1 && found[0] != 0 && !characters.contains(found[0]))
          characters.insert(found[0], character);
        i += n;
      }
      TPdfGlyphRun run, moved;
      run.Font = number;
      run.PixelSize = moved.PixelSize = raw.pixelSize();
      moved.Font = font.Counterpart;
      const QList<quint32> ids = glyphRun.glyphIndexes();
      const QList<QPointF> positions = glyphRun.positions();
      for (qsizetype i = 0; i < ids.size() && i < positions.size(); ++i) {
        if (ids[i] > 0xFFFF) continue;
        TPdfGlyph glyph;
        glyph.Id = static_cast<uint16_t>(ids[i]);
        glyph.X = static_cast<float>(origin.x() + positions[i].x());
        glyph.Y = static_cast<float>(origin.y() + positions[i].y() - line.ascent());
        const QString character = characters.value(ids[i]);
        glyph.Text.assign(reinterpret_cast<const char16_t*>(character.utf16()),
                          static_cast<size_t>(character.size()));
        // A glyph of a font without tables, set one glyph per character, is the same
        // character's glyph in the counterpart.
        if (font.Counterpart >= 0 && !character.isEmpty()) {
          const QList<quint32> there =
              fonts_[static_cast<size_t>(font.Counterpart)].Raw.glyphIndexesForString(character);
          if (there.size() == 1 && there[0] != 0 && there[0] <= 0xFFFF) {
            glyph.Id = static_cast<uint16_t>(there[0]);
            moved.Glyphs.push_back(std::move(glyph));
            continue;
          }
        }
        run.Glyphs.push_back(std::move(glyph));
      }
      if (!run.Glyphs.empty()) runs.push_back(std::move(run));
      if (!moved.Glyphs.empty()) runs.push_back(std::move(moved));
    }
    return runs;
  }

 public:
  std::string FontTable(int font, std::string_view tag) override {
    if (tag.size() != 4) return {};
    const QByteArray table = fonts_.at(static_cast<size_t>(font)).Raw.fontTable(tag.data());
    return std::string(table.constData(), static_cast<size_t>(table.size()));
  }

  std::string FontFamily(int font) override {
    return PlainFamily(fonts_.at(static_cast<size_t>(font)).Raw.familyName()).toStdString();
  }

  std::vector<TPdfPathOp> GlyphOutline(int font, uint16_t glyph, double pixelSize) override {
    const QRawFont& raw = fonts_.at(static_cast<size_t>(font)).Raw;
    const double scale = raw.pixelSize() > 0 ? pixelSize / raw.pixelSize() : 1.0;
    const QPainterPath path = raw.pathForGlyph(glyph);
    std::vector<TPdfPathOp> ops;
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      TPdfPathOp op;
      if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
        op.Kind = TPdfPathOp::Cubic;
        for (int k = 0; k < 3; ++k) {
          const QPainterPath::Element p = path.elementAt(i + k);
          op.X[k] = static_cast<float>(p.x * scale);
          op.Y[k] = static_cast<float>(p.y * scale);
        }
        i += 2;
      } else {
        op.Kind = e.type == QPainterPath::MoveToElement ? TPdfPathOp::Move : TPdfPathOp::Line;
        op.X[0] = static_cast<float>(e.x * scale);
        op.Y[0] = static_cast<float>(e.y * scale);
      }
      ops.push_back(op);
    }
    return ops;
  }

 private:
  struct TFont {
    QRawFont Raw;
    int Counterpart = -1;  // the same face from a font file with tables, for one without
  };

  int FontNumber(const QRawFont& raw) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
      const QRawFont& known = fonts_[i].Raw;
      if (known.familyName() == raw.familyName() && known.styleName() == raw.styleName() &&
          known.weight() == raw.weight() && known.style() == raw.style())
        return static_cast<int>(i);
    }
    fonts_.push_back({raw, -1});
    const int number = static_cast<int>(fonts_.size() - 1);
    if (!HasTables(raw)) {
      const QRawFont counterpart = Counterpart(raw);
      if (counterpart.isValid()) {
        const int other = FontNumber(counterpart);
        fonts_[static_cast<size_t>(number)].Counterpart = other;
      }
    }
    return number;
  }

  // A font without tables (a Type 1 font: fonts-urw-base35 installs Nimbus Sans as Type 1
  // beside OpenType, and Qt may pick either) is embedded as the same face from a file that
  // has them, where the system has one: another foundry's entry of the same family and
  // style.
  static QRawFont Counterpart(const QRawFont& raw) {
    const QString family = PlainFamily(raw.familyName());
    for (const QString& candidate : QFontDatabase::families()) {
      if (candidate == raw.familyName() || PlainFamily(candidate) != family ||
          !QFontDatabase::styles(candidate).contains(raw.styleName()))
        continue;
      const QRawFont found = QRawFont::fromFont(
          QFontDatabase::font(candidate, raw.styleName(), std::max(1, qRound(raw.pixelSize()))));
      if (found.isValid() && HasTables(found) && PlainFamily(found.familyName()) == family &&
          found.styleName() == raw.styleName()) {
        QRawFont sized = found;
        sized.setPixelSize(raw.pixelSize());
        return sized;
      }
    }
    return {};
  }

  const TPlotSettings& settings_;
  QImage device_{1, 1, QImage::Format_ARGB32_Premultiplied};
  bool fontReady_ = false;
  double fontSize_ = 0;
  QFont font_;
  QFontMetricsF metrics_{QFont()};
  QFont exponentFont_;
  QFontMetricsF exponentMetrics_{QFont()};
  std::vector<TFont> fonts_;
};

}  // namespace

namespace {

std::string PdfBytes(const TGroupDataSets& data, const TPlotSettings& settings,
                     const TLayoutContext& ctx, std::vector<std::string>* notices) {
  if (settings.Width <= 0 || settings.Height <= 0)
    throw std::runtime_error("the chart has no area");
  TDrawElements elements;
  DataToDrawElements(data, settings, elements, ctx);
  return PdfOfElements(elements, settings, notices);
}

}  // namespace

std::string PdfOfElements(const TDrawElements& elements, const TPlotSettings& settings,
                          std::vector<std::string>* notices) {
  TQtPdfText text(settings);
  return PdfFromElements(elements, settings, LabelFontFactor, &text,
                         std::string("Pellmark ") + Version, notices);
}

QByteArray PdfDocument(const TGroupDataSets& data, const TPlotSettings& settings,
                       const TLayoutContext& ctx, std::vector<std::string>* notices) {
  const std::string bytes = PdfBytes(data, settings, ctx, notices);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::vector<std::string> SavePdfFile(const TGroupDataSets& data, const TPlotSettings& settings,
                                     const std::string& fileName, const TLayoutContext& ctx) {
  std::string bytes;
  std::vector<std::string> notices;
  try {
    bytes = PdfBytes(data, settings, ctx, &notices);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot write \"" + fileName + "\": " + WriteFailureReason(e));
  }
  WriteFileAtomically(fileName, bytes);
  return notices;
}

}  // namespace pellmark
