#pragma once
// A text measurer without fonts: each character (UTF-8 code point) is half the pixel size wide,
// or every text has one fixed width. It remembers the last request so tests can check it.
#include <string>

#include "core/chart/labels.h"

namespace pellmark::test {

class FakeMeasurer : public ITextMeasurer {
 public:
  FakeMeasurer() = default;
  explicit FakeMeasurer(double fixedWidth) : fixedWidth_(fixedWidth) {}

  double TextWidth(const std::string& family, double pixelSize,
                   const std::string& text) const override {
    ++Calls;
    LastFamily = family;
    LastPixelSize = pixelSize;
    if (fixedWidth_ >= 0) return fixedWidth_;
    int chars = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    return pixelSize * 0.5 * chars;
  }

  mutable int Calls = 0;
  mutable std::string LastFamily;
  mutable double LastPixelSize = 0;

 private:
  double fixedWidth_ = -1;
};

}  // namespace pellmark::test
