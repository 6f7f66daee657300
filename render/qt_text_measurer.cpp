#include "render/qt_text_measurer.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>
#include <vector>

namespace pellmark {

void SetPixelResolution(QImage& image) {
  image.setDotsPerMeterX(PixelDotsPerMeter);
  image.setDotsPerMeterY(PixelDotsPerMeter);
}

QFont MakePixelFont(const std::string& family, double pixelSize) {
  QFont font(QString::fromStdString(family));
  font.setPointSizeF(pixelSize);
  return font;
}

namespace {

bool HaveGuiApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

// A chart uses one label font at one or two sizes; a short list beats a map.
struct QtTextMeasurer::Cache {
  struct Entry {
    std::string Family;
    double PixelSize;
    QFontMetricsF Metrics;
  };
  QImage Device{1, 1, QImage::Format_ARGB32_Premultiplied};
  std::vector<Entry> Entries;

  const QFontMetricsF& MetricsFor(const std::string& family, double pixelSize) {
    for (const Entry& e : Entries)
      if (e.PixelSize == pixelSize && e.Family == family) return e.Metrics;
    if (Entries.size() >= 8) Entries.erase(Entries.begin());
    Entries.push_back(
        {family, pixelSize, QFontMetricsF(MakePixelFont(family, pixelSize), &Device)});
    return Entries.back().Metrics;
  }
};

QtTextMeasurer::QtTextMeasurer() : cache_(std::make_unique<Cache>()) {
  if (!HaveGuiApplication())
    throw std::logic_error("QtTextMeasurer needs a QGuiApplication to exist");
  SetPixelResolution(cache_->Device);
}

QtTextMeasurer::~QtTextMeasurer() = default;

double QtTextMeasurer::TextWidth(const std::string& family, double pixelSize,
                                 const std::string& text) const {
  // Qt refuses fonts of no size; such a label takes no room.
  if (text.empty() || !(pixelSize > 0)) return 0.0;
  return cache_->MetricsFor(family, pixelSize).horizontalAdvance(QString::fromStdString(text));
}

double QtTextMeasurer::DigitHeight(const std::string& family, double pixelSize) const {
  if (!(pixelSize > 0)) return 0.0;
  // The ink of all ten digits: figures that hang below the baseline count too.
  return cache_->MetricsFor(family, pixelSize)
      .tightBoundingRect(QStringLiteral("0123456789"))
      .height();
}

double QtTextMeasurer::LineHeight(const std::string& family, double pixelSize) const {
  if (!(pixelSize > 0)) return 0.0;
  // The raster painter centres a line of this height on a label's anchor.
  return cache_->MetricsFor(family, pixelSize).height();
}

std::string MissingFontNotice(const std::string& family) {
  if (family.empty() || !HaveGuiApplication()) return {};
  auto resolved = [](const QString& name) {
    QString found = QFontInfo(QFont(name)).family();
    // Qt adds the foundry where several offer a family ("Nimbus Sans [UKWN]").
    const qsizetype bracket = found.indexOf(QLatin1String(" ["));
    if (bracket > 0 && found.endsWith(']')) found.truncate(bracket);
    return found;
  };
  const QString wanted = QString::fromStdString(family);
  const QString used = resolved(wanted);
  // A name fontconfig knows (a family or an alias like Helvetica for Nimbus Sans) resolves
  // to something else than a name nobody knows.
  if (used.compare(wanted, Qt::CaseInsensitive) == 0 ||
      used != resolved(QStringLiteral("Pellmark No Such Font")))
    return {};
  return "The font \"" + family + "\" is not installed; labels use \"" + used.toStdString() + "\"";
}

double ScreenScale() {
  if (!HaveGuiApplication()) return 1.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace pellmark
