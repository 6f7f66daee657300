#pragma once
// Text widths from Qt's font metrics, shared by the window, the command line and the SVG path
// so that every output lays out its labels alike.
//
// Qt fonts are measured and drawn in points; on a paint device of 72 dpi one point is one
// pixel, which is how fractional pixel sizes stay exact (QFont::setPixelSize takes ints).
// The measurer, the raster painter and QtSvg (font-size in px becomes points) all resolve
// fonts at 72 dpi, so labels measure and draw at the same size everywhere.
//
// Everything here needs a QGuiApplication (fonts need the platform's font database).
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <memory>
#include <string>

#include "core/chart/labels.h"

namespace pellmark {

// Dots per metre that give a logical resolution of 72 dpi (points equal pixels).
inline constexpr int PixelDotsPerMeter = 2835;

// Gives image the 72 dpi resolution at which fonts of MakePixelFont measure in pixels.
void SetPixelResolution(QImage& image);

// A font of family at pixelSize pixels, on a device prepared by SetPixelResolution.
// A missing family falls back to whatever fontconfig substitutes.
QFont MakePixelFont(const std::string& family, double pixelSize);

class QtTextMeasurer final : public ITextMeasurer {
 public:
  // Throws std::logic_error when no QGuiApplication exists yet.
  QtTextMeasurer();
  ~QtTextMeasurer() override;
  QtTextMeasurer(const QtTextMeasurer&) = delete;
  QtTextMeasurer& operator=(const QtTextMeasurer&) = delete;

  double TextWidth(const std::string& family, double pixelSize,
                   const std::string& text) const override;
  double DigitHeight(const std::string& family, double pixelSize) const override;
  double LineHeight(const std::string& family, double pixelSize) const override;

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

// One line for a label font that no installed font answers to, so that the text engine falls
// back to its default; it names the font used instead. Empty when the family or an alias of
// it (Helvetica for Nimbus Sans) is installed.
std::string MissingFontNotice(const std::string& family);

// The screen's device pixel ratio; 1 without a screen (or without a GUI application).
double ScreenScale();

}  // namespace pellmark
