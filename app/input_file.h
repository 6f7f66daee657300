#pragma once
// Reading the input text of the command-line tools.
#include <string>

#include "format.h"

namespace pellmark {

// Reads a whole file, or standard input for "-". On failure error names the file and reason.
bool ReadInputText(const std::string& path, std::string& text, std::string& error);

// "." or "," (nothing else) into fs.
bool ParseDecimalSeparator(const std::string& arg, TFormatSettings& fs);

}  // namespace pellmark
