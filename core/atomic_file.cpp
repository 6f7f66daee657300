/*
 * Writes a file by streaming into a new, uniquely named temporary file in the target's folder,
 * then syncing, closing and renaming it over the target. WriteFileAtomically creates a TempFile,
 * puts an FdStreamBuf on its descriptor under a std::ostream, runs the caller's writer and
 * flushes, and only then calls Commit. The TempFile destructor unlinks the temporary file whenever
 * Commit has not completed, including when the writer or a check throws. Every failure leaves
 * through Fail as std::runtime_error carrying the errno text.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <stdexcept>
#include <streambuf>

namespace pellmark {

namespace {

// An output buffer on a POSIX descriptor that remembers the first write error, so that the
// caller can name the reason (disk full, I/O error) instead of a bare stream failure.
class FdStreamBuf final : public std::streambuf {
 public:
  // The whole 64 KiB array is the put area; characters collect there until overflow or sync drains
  // it.
  explicit FdStreamBuf(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
  int Error() const { return error_; }

 protected:
  // Called when the put area is full. It drains the buffer first, then stores ch in the emptied
  // buffer. Returning eof makes the ostream set badbit.
  int_type overflow(int_type ch) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  // Reached through out.flush(); returning -1 makes the stream report failure.
  int sync() override { return Drain() ? 0 : -1; }

 private:
  // Loops because write may accept only part of the bytes. For example, 65536 pending bytes with
  // 40000 accepted leave 25536 for the next call. Once an error is recorded, every later drain
  // fails at once, so Error() keeps the first errno.
  bool Drain() {
    if (error_ != 0) return false;
    const char* p = pbase();
    size_t n = static_cast<size_t>(pptr() - pbase());
    while (n > 0) {
      ssize_t w = ::write(fd_, p, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        return false;
      }
      p += w;
      n -= static_cast<size_t>(w);
    }
    setp(buf_, buf_ + sizeof buf_);
    return true;
  }

  int fd_;
  int error_ = 0;
  char buf_[1 << 16];
};

std::string BaseNameOf(const std::string& fileName) {
  size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& fileName, int error) {
  throw std::runtime_error("cannot write \"" + fileName + "\": " + std::error_code(error, std::generic_category()).message());
}

// Owns the temporary file until it has been renamed: every early exit removes it.
class TempFile {
 public:
  // The name ends in the process id and a process-wide counter. O_EXCL refuses a name that already
  // exists, so up to 100 counter values are tried before giving up with EEXIST. Any other open
  // error throws at once.
  explicit TempFile(const std::string& target) : target_(target) {
    static std::atomic<unsigned> counter{0};
    std::string folder = FolderOf(target);
    std::string prefix = folder + "/." + BaseNameOf(target) + ".tmp-" +
                         std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = prefix + std::to_string(counter.fetch_add(1));
      // 0666 lets the umask decide the permissions, as for any newly created file.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) break;
      if (errno != EEXIST) Fail(target, errno);
    }
    if (fd_ < 0) Fail(target, EEXIST);
    // Replacing a file keeps the permissions its owner gave it.
    struct stat st {};
    // Only a regular file's mode is copied; a failing fchmod is ignored, and the save goes on.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      (void)::fchmod(fd_, st.st_mode & 07777);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }

  int Fd() const { return fd_; }

  // Fsync comes before the rename, so the target name never points at content that is not yet on
  // disk. fd_ is cleared before close, so the destructor never closes the descriptor twice.
  // committed_ is set only after a successful rename, so any throw here still leads to the unlink.
  void Commit() {
    if (::fsync(fd_) != 0) Fail(target_, errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(target_, errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, errno);
    committed_ = true;
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

// Examples: "a.txt" gives ".", "/a.txt" gives "/", and "dir/sub/a.txt" gives "dir/sub".
std::string FolderOf(const std::string& fileName) {
  size_t slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return fileName.substr(0, slash);
}

void WriteFileAtomically(const std::string& fileName,
                         const std::function<void(std::ostream&)>& write) {
  TempFile temp(fileName);
  {
    // The stream and buffer live in an inner block, so they are gone before Commit closes the
    // descriptor.
    FdStreamBuf buf(temp.Fd());
    std::ostream out(&buf);
    write(out);
    out.flush();
    // A stream failure with no errno recorded, such as a failbit set by the writer itself, is
    // reported as EIO.
    if (!out) Fail(fileName, buf.Error() != 0 ? buf.Error() : EIO);
  }
  temp.Commit();
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes) {
  WriteFileAtomically(fileName, [bytes](std::ostream& out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
}

}  // namespace pellmark
