#include <iostream>

#include "commands.h"
#include "datasets.h"
#include "sample.h"
#include "summary.h"

namespace pellmark {

// The window is not built yet; until it is, show what the engine makes of the sample.
int RunWindow(int, char**) {
  std::cout << "The Pellmark window is coming soon. Meanwhile, the summary of the built-in sample:\n\n";
  TGroupDataSets data;
  data.ParseText(SampleText());
  for (const auto& line : WriteSummary(data, FullStop)) std::cout << line << "\n";
  std::cout << "\nTry: pellmark render --help\n";
  return 0;
}

}  // namespace pellmark
