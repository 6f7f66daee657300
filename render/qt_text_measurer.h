#pragma once
// Text widths from Qt's font metrics, shared by the window, the command line and the SVG path
// so that every output lays out its labels alike.
#include "labels.h"

namespace pellmark {

class QtTextMeasurer final : public ITextMeasurer {
 public:
  double TextWidth(const std::string& family, double pixelSize,
                   const std::string& text) const override;
};

// The screen's device pixel ratio; 1 without a screen (or without a GUI application).
double ScreenScale();

}  // namespace pellmark
