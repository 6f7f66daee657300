#include "core/data/input_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/data/csv.h"

namespace pellmark {

namespace {

[[noreturn]] void Fail(const std::string& name, const std::string& reason) {
  throw TInputError("cannot read " + name + ": " + reason);
}

// Closes the descriptor it opened on every way out.
class TFile {
 public:
  explicit TFile(int fd) : fd_(fd) {}
  ~TFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadInputFrom(int fd, const std::string& name) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(name, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Fail(name, "it is a folder");
  std::string text;
  try {
    // A regular file tells its size; pipes and devices grow the buffer as they go.
    if (S_ISREG(st.st_mode) && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
      if (text.size() - used < 65536) text.resize(std::max<size_t>(2 * text.size(), used + 65536));
      const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(name, std::strerror(errno));
      }
      used += static_cast<size_t>(n);
    }
    text.resize(used);
  } catch (const std::bad_alloc&) {
    Fail(name, "not enough memory for the whole input");
  } catch (const std::length_error&) {
    Fail(name, "not enough memory for the whole input");
  }
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

std::string ReadInput(const std::string& name) {
  if (name == "-") return ReadInputFrom(STDIN_FILENO, "standard input");
  const TFile file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Fd() < 0) Fail(name, std::strerror(errno));
  return ReadInputFrom(file.Fd(), name);
}

std::string ReadDataInput(const std::string& name, TFormatSettings fs) {
  std::string text = ReadInput(name);
  if (IsCsvFileName(name)) text = CsvToTabText(text, CsvSeparator(fs));
  return text;
}

}  // namespace pellmark
