#include <iostream>

int main() {
  std::cout << "pellmark\n";
  return 0;
}
