#include "render/qt_text_measurer.h"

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

double ScreenScale() {
  if (!HaveGuiApplication()) return 1.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace pellmark
