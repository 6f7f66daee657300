#pragma once
// Replaces a file only when its new content is complete: a failed save never leaves a
// half-written file where the user's previous one was.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace pellmark {

// Calls write with a stream on a new temporary file in fileName's folder, flushes it to disk
// and renames it over fileName. If the temporary file cannot be created, write throws, the
// stream reports an error or the rename fails, the temporary file is removed, an existing
// fileName is left untouched and std::runtime_error is thrown, naming fileName and the reason.
void WriteFileAtomically(const std::string& fileName,
                         const std::function<void(std::ostream&)>& write);

// The same for content already in memory.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);

// The folder part of a path ("." when it has none): where the temporary file goes.
std::string FolderOf(const std::string& fileName);

}  // namespace pellmark
