#pragma once
// The one save routine of every chart file (SVG, raster images, PDF, in the window and on the
// command line). A file is replaced only when its new content is complete, and a save never
// surprises: a failed or interrupted save leaves the user's previous file and no temporary.
#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace pellmark {

// Writes through a new file in the target's folder, flushed to disk and renamed over the target
// at the end. The rules:
// - a symbolic link is written through: its final target is replaced and the link kept;
// - an existing target that is not a regular file (a folder, a device), or that is write-
//   protected (no write permission for anybody, even where root could override it) is refused;
// - the new file takes the old file's permissions (and owner, where allowed); a new file gets
//   the usual ones (0666 less the umask);
// - the new content has no name until it is complete (O_TMPFILE where the file system has it),
//   so not even a kill leaves a temporary behind; otherwise a short-named temporary file is
//   removed on any error and on SIGINT, SIGTERM or SIGHUP (those not ignored), and one left by
//   a killed process (its process gone, its lock released) by the next save into the folder;
// - any failure throws std::runtime_error "cannot write "NAME": REASON", REASON being the
//   system's own words or what `write` threw, in one line.
void WriteFileAtomically(const std::string& fileName,
                         const std::function<void(std::ostream&)>& write);

// The same for content already in memory.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);

// True for an output that a save cannot replace but a command writes into as every Unix tool
// does: an existing character device (/dev/null, a terminal), pipe or socket, or one of the
// process's own descriptors by name (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N).
bool IsStreamOutput(const std::string& fileName);

// Writes into such an output as it is: opened for writing (a regular file behind a descriptor
// name is truncated), no temporary, no rename. Throws std::runtime_error
// "cannot write "NAME": REASON" as WriteFileAtomically does.
void WriteToStream(const std::string& fileName, const std::function<void(std::ostream&)>& write);

// What a save failure says for the exception that stopped the content being made: its own
// words, or "not enough memory for this input" when memory ran out.
std::string WriteFailureReason(const std::exception& e);

// For tests: false makes saves use the named temporary file even where O_TMPFILE works.
void AllowUnnamedTemporaryFiles(bool allow);

}  // namespace pellmark
