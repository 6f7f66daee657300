#pragma once
#include <string_view>

namespace pellmark {

// The data the window shows at start: three groups of Nucleus and Centrosome, three repeats each.
std::string_view SampleText();

}  // namespace pellmark
