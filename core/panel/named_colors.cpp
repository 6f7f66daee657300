/*
 * Holds a table of named ARGB colours and answers two questions about it: which entries a list
 * should show, and which entry lies nearest a given colour. NamedColors exposes the table as it
 * stands. ListedColors derives, once, a copy without the grey spellings that duplicate a gray one.
 * SelectNearestColor scans whichever span it is given, so the same matching works on either list.
 */
#include "core/panel/named_colors.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace pellmark {

namespace {

// Sorted alphabetically by name, with the null colour last. Some values appear under more than one
// name, such as aqua and cyan or fuchsia and magenta. ListedColors thins out only the pairs that
// differ by the grey/gray spelling, so the other pairs stay in both lists.
constexpr TNamedColor Colors[] = {
    {"aliceblue", 0xFFF0F8FFU},
    {"antiquewhite", 0xFFFAEBD7U},
    {"aqua", 0xFF00FFFFU},
    {"aquamarine", 0xFF7FFFD4U},
    {"azure", 0xFFF0FFFFU},
    {"beige", 0xFFF5F5DCU},
    {"bisque", 0xFFFFE4C4U},
    {"black", 0xFF000000U},
    {"blanchedalmond", 0xFFFFEBCDU},
    {"blue", 0xFF0000FFU},
    {"blueviolet", 0xFF8A2BE2U},
    {"brown", 0xFFA52A2AU},
    {"burlywood", 0xFFDEB887U},
    {"cadetblue", 0xFF5F9EA0U},
    {"chartreuse", 0xFF7FFF00U},
    {"chocolate", 0xFFD2691EU},
    {"coral", 0xFFFF7F50U},
    {"cornflowerblue", 0xFF6495EDU},
    {"cornsilk", 0xFFFFF8DCU},
    {"crimson", 0xFFDC143CU},
    {"cyan", 0xFF00FFFFU},
    {"darkblue", 0xFF00008BU},
    {"darkcyan", 0xFF008B8BU},
    {"darkgoldenrod", 0xFFB8860BU},
    {"darkgray", 0xFFA9A9A9U},
    {"darkgreen", 0xFF006400U},
    {"darkgrey", 0xFFA9A9A9U},
    {"darkkhaki", 0xFFBDB76BU},
    {"darkmagenta", 0xFF8B008BU},
    {"darkolivegreen", 0xFF556B2FU},
    {"darkorange", 0xFFFF8C00U},
    {"darkorchid", 0xFF9932CCU},
    {"darkred", 0xFF8B0000U},
    {"darksalmon", 0xFFE9967AU},
    {"darkseagreen", 0xFF8FBC8FU},
    {"darkslateblue", 0xFF483D8BU},
    {"darkslategray", 0xFF2F4F4FU},
    {"darkslategrey", 0xFF2F4F4FU},
    {"darkturquoise", 0xFF00CED1U},
    {"darkviolet", 0xFF9400D3U},
    {"deeppink", 0xFFFF1493U},
    {"deepskyblue", 0xFF00BFFFU},
    {"dimgray", 0xFF696969U},
    {"dimgrey", 0xFF696969U},
    {"dodgerblue", 0xFF1E90FFU},
    {"firebrick", 0xFFB22222U},
    {"floralwhite", 0xFFFFFAF0U},
    {"forestgreen", 0xFF228B22U},
    {"fuchsia", 0xFFFF00FFU},
    {"gainsboro", 0xFFDCDCDCU},
    {"ghostwhite", 0xFFF8F8FFU},
    {"gold", 0xFFFFD700U},
    {"goldenrod", 0xFFDAA520U},
    {"gray", 0xFF808080U},
    {"green", 0xFF008000U},
    {"greenyellow", 0xFFADFF2FU},
    {"grey", 0xFF808080U},
    {"honeydew", 0xFFF0FFF0U},
    {"hotpink", 0xFFFF69B4U},
    {"indianred", 0xFFCD5C5CU},
    {"indigo", 0xFF4B0082U},
    {"ivory", 0xFFFFFFF0U},
    {"khaki", 0xFFF0E68CU},
    {"lavender", 0xFFE6E6FAU},
    {"lavenderblush", 0xFFFFF0F5U},
    {"lawngreen", 0xFF7CFC00U},
    {"lemonchiffon", 0xFFFFFACDU},
    {"lightblue", 0xFFADD8E6U},
    {"lightcoral", 0xFFF08080U},
    {"lightcyan", 0xFFE0FFFFU},
    {"lightgoldenrodyellow", 0xFFFAFAD2U},
    {"lightgray", 0xFFD3D3D3U},
    {"lightgreen", 0xFF90EE90U},
    {"lightgrey", 0xFFD3D3D3U},
    {"lightpink", 0xFFFFB6C1U},
    {"lightsalmon", 0xFFFFA07AU},
    {"lightseagreen", 0xFF20B2AAU},
    {"lightskyblue", 0xFF87CEFAU},
    {"lightslategray", 0xFF778899U},
    {"lightslategrey", 0xFF778899U},
    {"lightsteelblue", 0xFFB0C4DEU},
    {"lightyellow", 0xFFFFFFE0U},
    {"lime", 0xFF00FF00U},
    {"limegreen", 0xFF32CD32U},
    {"linen", 0xFFFAF0E6U},
    {"magenta", 0xFFFF00FFU},
    {"maroon", 0xFF800000U},
    {"mediumaquamarine", 0xFF66CDAAU},
    {"mediumblue", 0xFF0000CDU},
    {"mediumorchid", 0xFFBA55D3U},
    {"mediumpurple", 0xFF9370DBU},
    {"mediumseagreen", 0xFF3CB371U},
    {"mediumslateblue", 0xFF7B68EEU},
    {"mediumspringgreen", 0xFF00FA9AU},
    {"mediumturquoise", 0xFF48D1CCU},
    {"mediumvioletred", 0xFFC71585U},
    {"midnightblue", 0xFF191970U},
    {"mintcream", 0xFFF5FFFAU},
    {"mistyrose", 0xFFFFE4E1U},
    {"moccasin", 0xFFFFE4B5U},
    {"navajowhite", 0xFFFFDEADU},
    {"navy", 0xFF000080U},
    {"oldlace", 0xFFFDF5E6U},
    {"olive", 0xFF808000U},
    {"olivedrab", 0xFF6B8E23U},
    {"orange", 0xFFFFA500U},
    {"orangered", 0xFFFF4500U},
    {"orchid", 0xFFDA70D6U},
    {"palegoldenrod", 0xFFEEE8AAU},
    {"palegreen", 0xFF98FB98U},
    {"paleturquoise", 0xFFAFEEEEU},
    {"palevioletred", 0xFFDB7093U},
    {"papayawhip", 0xFFFFEFD5U},
    {"peachpuff", 0xFFFFDAB9U},
    {"peru", 0xFFCD853FU},
    {"pink", 0xFFFFC0CBU},
    {"plum", 0xFFDDA0DDU},
    {"powderblue", 0xFFB0E0E6U},
    {"purple", 0xFF800080U},
    {"red", 0xFFFF0000U},
    {"rosybrown", 0xFFBC8F8FU},
    {"royalblue", 0xFF4169E1U},
    {"saddlebrown", 0xFF8B4513U},
    {"salmon", 0xFFFA8072U},
    {"sandybrown", 0xFFF4A460U},
    {"seagreen", 0xFF2E8B57U},
    {"seashell", 0xFFFFF5EEU},
    {"sienna", 0xFFA0522DU},
    {"silver", 0xFFC0C0C0U},
    {"skyblue", 0xFF87CEEBU},
    {"slateblue", 0xFF6A5ACDU},
    {"slategray", 0xFF708090U},
    {"slategrey", 0xFF708090U},
    {"snow", 0xFFFFFAFAU},
    {"springgreen", 0xFF00FF7FU},
    {"steelblue", 0xFF4682B4U},
    {"tan", 0xFFD2B48CU},
    {"teal", 0xFF008080U},
    {"thistle", 0xFFD8BFD8U},
    {"tomato", 0xFFFF6347U},
    {"turquoise", 0xFF40E0D0U},
    {"violet", 0xFFEE82EEU},
    {"wheat", 0xFFF5DEB3U},
    {"white", 0xFFFFFFFFU},
    {"whitesmoke", 0xFFF5F5F5U},
    {"yellow", 0xFFFFFF00U},
    {"yellowgreen", 0xFF9ACD32U},
    {"null", 0x00000000U},
};

// Takes one 8-bit channel. Shifts 16, 8 and 0 give the red, green and blue bytes of an ARGB value;
// the alpha byte at shift 24 is never read here.
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFFU); }

}  // namespace

// Covers the whole table, null colour included. The array has static storage, so the span stays
// valid for the program's life.
std::span<const TNamedColor> NamedColors() { return {std::begin(Colors), std::end(Colors)}; }

std::span<const TNamedColor> ListedColors() {
  // Built on the first call and kept for the program's life. C++ runs that first initialisation
  // once even with concurrent callers, and the returned span points into this vector.
  static const std::vector<TNamedColor> listed = [] {
    std::vector<TNamedColor> kept;
    for (const TNamedColor& c : Colors) {
      // Each name has its first grey spelled gray; no name in the table holds grey twice. Example:
      // darkslategrey becomes darkslategray.
      std::string gray = c.Name;
      const size_t grey = gray.find("grey");
      if (grey != std::string::npos) gray.replace(grey, 4, "gray");
      // An entry is dropped only when its name had grey and an entry already kept has the gray
      // name and the same colour. Because gray sorts before grey, the twin is always kept first:
      // grey is dropped after gray, and lightslategrey after lightslategray. Names without grey
      // skip the search.
      const bool second = grey != std::string::npos &&
                          std::any_of(kept.begin(), kept.end(), [&](const TNamedColor& k) {
                            return gray == k.Name && k.Color == c.Color;
                          });
      if (!second) kept.push_back(c);
    }
    return kept;
  }();
  return listed;
}

int SelectNearestColor(std::span<const TNamedColor> items, uint32_t color) {
  int best = 0;
  // Any start above 765, the largest possible sum (3 × 255), lets the first item become best. An
  // empty span leaves best at 0.
  int bestDistance = 16777215;
  for (size_t i = 0; i < items.size(); ++i) {
    const uint32_t c = items[i].Color;
    const int d = std::abs(Channel(c, 16) - Channel(color, 16)) +
                  std::abs(Channel(c, 8) - Channel(color, 8)) +
                  std::abs(Channel(c, 0) - Channel(color, 0));
    // Strict less-than keeps the earlier of equally near items. Example: 0xFF010203 lies 1 + 2 + 3
    // = 6 from black.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace pellmark
