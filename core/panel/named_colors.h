#pragma once
// The named colours that a right click on a colour box offers: the CSS colour keywords in
// their usual alphabetical order, then the null colour (fully transparent, "no colour").
#include <cstdint>
#include <span>

namespace pellmark {

struct TNamedColor {
  const char* Name;
  uint32_t Color;  // ARGB
};
std::span<const TNamedColor> NamedColors();

// The colours the window's list offers: NamedColors() without the second spellings ("darkgrey"
// after "darkgray", same colour). The nearest colour by the rule below is the same colour in
// both lists, since of equally near items the first wins.
std::span<const TNamedColor> ListedColors();

// The index of the item nearest to color by |dR| + |dG| + |dB| (alpha ignored); of equally
// near items the first wins, so black finds "black" and not the null colour after it.
int SelectNearestColor(std::span<const TNamedColor> items, uint32_t color);

}  // namespace pellmark
