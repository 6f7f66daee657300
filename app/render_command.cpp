#include <iostream>

#include "commands.h"

namespace pellmark {
int RunRender(int, char**) {
  std::cerr << "pellmark render: not available yet\n";
  return 2;
}
}  // namespace pellmark
