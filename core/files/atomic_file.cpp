#include "core/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string_view>
#include <system_error>

#include "core/data/file_kinds.h"

namespace pellmark {

namespace {

std::atomic<bool> gUnnamedAllowed{true};

// An output buffer on a POSIX descriptor that remembers the first write error, so that the
// caller can name the reason (disk full, I/O error) instead of a bare stream failure.
class FdStreamBuf final : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd) : fd_(fd) { setp(buf_, buf_ + sizeof buf_); }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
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

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason) {
  throw std::runtime_error("cannot write \"" + fileName + "\": " + reason);
}
[[noreturn]] void Fail(const std::string& fileName, int error) { Fail(fileName, Reason(error)); }

// Named temporary files to remove when the process is told to stop. The handler may only use
// async-signal-safe calls, so the names live in fixed buffers.
constexpr size_t kMaxPending = 8;
struct TPending {
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};
std::array<TPending, kMaxPending> gPending;
std::mutex gHandlerMutex;
int gHandlerUsers = 0;
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gOldActions[3];
// Only the signals that were not ignored get the handler: under nohup (SIGHUP ignored) or in a
// script's background job (SIGINT ignored) such a signal must go on doing nothing, not remove
// the temporary of a save that then continues.
volatile sig_atomic_t gHandled[3] = {0, 0, 0};

void RemovePendingAndReraise(int sig) {
  for (TPending& p : gPending)
    if (p.used.load()) ::unlink(p.path);
  for (size_t i = 0; i < 3; ++i)
    if (kSignals[i] == sig) ::sigaction(sig, &gOldActions[i], nullptr);
  ::raise(sig);
}

// Registers a named temporary file for removal on SIGINT/SIGTERM/SIGHUP while it exists.
class PendingRemoval {
 public:
  explicit PendingRemoval(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    for (TPending& p : gPending) {
      bool expected = false;
      if (!p.used.load() && p.used.compare_exchange_strong(expected, true)) {
        std::memcpy(p.path, path.c_str(), path.size() + 1);
        slot_ = &p;
        break;
      }
    }
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    if (gHandlerUsers++ == 0) {
      struct sigaction sa {};
      sa.sa_handler = RemovePendingAndReraise;
      sigemptyset(&sa.sa_mask);
      for (size_t i = 0; i < 3; ++i) {
        gHandled[i] = 0;
        if (::sigaction(kSignals[i], nullptr, &gOldActions[i]) != 0 ||
            gOldActions[i].sa_handler == SIG_IGN)
          continue;
        if (::sigaction(kSignals[i], &sa, nullptr) == 0) gHandled[i] = 1;
      }
    }
  }
  PendingRemoval(const PendingRemoval&) = delete;
  PendingRemoval& operator=(const PendingRemoval&) = delete;
  ~PendingRemoval() {
    if (slot_) slot_->used.store(false);
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    if (--gHandlerUsers == 0)
      for (size_t i = 0; i < 3; ++i)
        if (gHandled[i] != 0) ::sigaction(kSignals[i], &gOldActions[i], nullptr);
  }

 private:
  TPending* slot_ = nullptr;
};

// Follows a chain of symbolic links to the file that a write through the name would reach.
std::string FinalTarget(const std::string& fileName) {
  std::string path = fileName;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) Fail(fileName, errno);
    link.resize(static_cast<size_t>(n));
    path = (!link.empty() && link[0] == '/') ? link : DirectoryOf(path) + "/" + link;
  }
  Fail(fileName, ELOOP);
}

// A short name for the named temporary, so that a long target name stays within NAME_MAX.
constexpr std::string_view kTemporaryPrefix = ".pellmark-";
constexpr std::string_view kTemporarySuffix = ".tmp";
std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1)) + std::string(kTemporarySuffix);
}

// The process number in a temporary's name ".pellmark-PID-N.tmp", or 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
  if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
      name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
    return 0;
  name = name.substr(kTemporaryPrefix.size(),
                     name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
  pid_t pid = 0;
  const auto res = std::from_chars(name.data(), name.data() + dash, pid);
  return res.ec == std::errc() && res.ptr == name.data() + dash && pid > 0 ? pid : 0;
}

// A save killed outright (SIGKILL, a crash) on the named path leaves its temporary behind;
// the next save into the folder removes those whose process is gone. A temporary in use is
// locked by its writer, so one whose writer this process cannot see (another machine on a
// network folder, another PID namespace) stays; so do other users' files.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name);
    if (owner == 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {
    }, again{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 &&
        again.st_dev == st.st_dev && again.st_ino == st.st_ino)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Owns the new content until it has been renamed over the target: every early exit removes it.
class NewFile {
 public:
  NewFile(const std::string& shownName, const std::string& target)
      : shown_(shownName), target_(target), folder_(DirectoryOf(target)) {
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
      if (S_ISDIR(st.st_mode)) Fail(shown_, EISDIR);
      if (!S_ISREG(st.st_mode)) Fail(shown_, "not a regular file");
      // Root may write anything; a file that nobody may write is still the user's "no".
      if (::access(target.c_str(), W_OK) != 0) Fail(shown_, errno);
      if ((st.st_mode & 0222) == 0) Fail(shown_, EACCES);
    }
    if (gUnnamedAllowed.load()) {
      fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(shown_, errno);
    }
    if (fd_ < 0) {
      for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        path_ = TemporaryName(folder_);
        pending_ = std::make_unique<PendingRemoval>(path_);
        // 0666 lets the umask decide the permissions, as for any newly created file.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
          pending_.reset();
          if (errno != EEXIST) Fail(shown_, errno);
        }
      }
      if (fd_ < 0) Fail(shown_, EEXIST);
    }
    // Held until the file is closed: a later save may remove a temporary nobody holds.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
    if (exists) {
      // Replacing a file keeps what its owner gave it.
      (void)::fchown(fd_, st.st_uid, st.st_gid);
      (void)::fchmod(fd_, st.st_mode & 07777);
    }
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
  }

  int Fd() const { return fd_; }

  void Commit() {
    if (::fsync(fd_) != 0) Fail(shown_, errno);
    if (path_.empty()) {
      // Give the unnamed file a name only now; the rename below follows at once.
      const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
      for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        std::string name = TemporaryName(folder_);
        pending_ = std::make_unique<PendingRemoval>(name);
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          path_ = name;
        } else {
          const int error = errno;
          pending_.reset();
          if (error != EEXIST) Fail(shown_, error);
        }
      }
      if (path_.empty()) Fail(shown_, EEXIST);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(shown_, errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(shown_, errno);
    committed_ = true;
    RemoveStaleTemporaries(folder_);
  }

 private:
  std::string shown_;   // the name the user gave, for messages
  std::string target_;  // where the content goes: the name with its links followed
  std::string folder_;
  std::string path_;  // the temporary's name, once it has one
  std::unique_ptr<PendingRemoval> pending_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

void AllowUnnamedTemporaryFiles(bool allow) { gUnnamedAllowed.store(allow); }

std::string WriteFailureReason(const std::exception& e) {
  // The library's own words ("std::bad_alloc") tell a user nothing.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "not enough memory for this input";
  return e.what();
}

void WriteFileAtomically(const std::string& fileName,
                         const std::function<void(std::ostream&)>& write) {
  if (fileName.empty() || fileName.back() == '/') Fail(fileName, EISDIR);
  NewFile file(fileName, FinalTarget(fileName));
  {
    FdStreamBuf buf(file.Fd());
    std::ostream out(&buf);
    try {
      write(out);
    } catch (const std::exception& e) {
      Fail(fileName, WriteFailureReason(e));
    }
    out.flush();
    if (!out) Fail(fileName, buf.Error() != 0 ? buf.Error() : EIO);
  }
  file.Commit();
}

bool IsStreamOutput(const std::string& fileName) {
  for (std::string_view own : {"/dev/stdout", "/dev/stderr"})
    if (fileName == own) return true;
  for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"})
    if (fileName.size() > prefix.size() && fileName.compare(0, prefix.size(), prefix) == 0)
      return true;
  struct stat st {};
  return ::stat(fileName.c_str(), &st) == 0 &&
         (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

void WriteToStream(const std::string& fileName, const std::function<void(std::ostream&)>& write) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Fail(fileName, errno);
  struct TClose {
    int Fd;
    ~TClose() {
      if (Fd >= 0) ::close(Fd);
    }
  } closer{fd};
  {
    FdStreamBuf buf(fd);
    std::ostream out(&buf);
    try {
      write(out);
    } catch (const std::exception& e) {
      Fail(fileName, WriteFailureReason(e));
    }
    out.flush();
    if (!out) Fail(fileName, buf.Error() != 0 ? buf.Error() : EIO);
  }
  closer.Fd = -1;
  if (::close(fd) != 0 && errno != EINTR) Fail(fileName, errno);
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes) {
  WriteFileAtomically(fileName, [bytes](std::ostream& out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
}

}  // namespace pellmark
