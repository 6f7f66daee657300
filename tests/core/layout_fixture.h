#pragma once
// A chart drawn by the layout with the fake measurer, from the window's default settings: the
// settings, the data, the drawing and its elements picked by kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chart/layout.h"
#include "tests/core/fake_measurer.h"

namespace pellmark::test {

class LayoutFixture : public ::testing::Test {
 protected:
  LayoutFixture() {
    s = WindowDefaultSettings();
    ctx.Measurer = &measurer;
  }

  void Draw(const std::string& text) {
    data = TGroupDataSets();
    data.ParseText(text);
    Redraw();
  }
  void Redraw() {
    elements = TDrawElements();
    DataToDrawElements(data, s, elements, ctx);
  }
  std::vector<TDrawElement> OfKind(TDrawElementKind kind) const {
    std::vector<TDrawElement> out;
    for (const TDrawElement& e : elements.Items)
      if (e.Kind == kind) out.push_back(e);
    return out;
  }
  std::vector<TDrawElement> Of(TDrawElementKind kind, int32_t index) const {
    std::vector<TDrawElement> out;
    for (const TDrawElement& e : elements.Items)
      if (e.Kind == kind && e.Index == index) out.push_back(e);
    return out;
  }

  TPlotSettings s;
  TGroupDataSets data;
  TDrawElements elements;
  FakeMeasurer measurer;
  TLayoutContext ctx;
};

}  // namespace pellmark::test
