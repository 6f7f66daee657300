// The one save routine: complete files or none, links followed, protected files refused,
// nothing left behind by failures or interruptions.
#include "core/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "tests/core/scratch_dir.h"

namespace pellmark {
namespace {

class AtomicSave : public test::ScratchDir {
 protected:
  static std::string ReadFile(const std::string& path) { return test::ReadWholeFile(path); }
  void TearDown() override {
    AllowUnnamedTemporaryFiles(true);
    test::ScratchDir::TearDown();
  }
};

TEST_F(AtomicSave, ReplacesTheFileAndKeepsItsPermissions) {
  const std::string target = Path("chart.svg");
  Write(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  WriteFileAtomically(target, std::string_view("new content"));
  EXPECT_EQ(ReadFile(target), "new content");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"chart.svg"});
}

TEST_F(AtomicSave, FailedWritesLeaveTheOldFileAndNoTemporary) {
  const std::string target = Path("chart.svg");
  struct Case {
    const char* name;
    std::function<void(std::ostream&)> write;
    const char* reason;
  } cases[] = {
      {"writer throws",
       [](std::ostream& out) {
         out << std::string(200000, 'x');  // past the buffer, so bytes reached the disk
         throw std::runtime_error("layout failed");
       },
       "layout failed"},
      {"stream fails",
       [](std::ostream& out) {
         out << "partial";
         out.setstate(std::ios::badbit);
       },
       "chart.svg"},
  };
  for (const Case& c : cases) {
    Write(target, "previous chart");
    ExpectFailure([&] { WriteFileAtomically(target, c.write); }, "", c.reason);
    EXPECT_EQ(ReadFile(target), "previous chart") << c.name;
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"chart.svg"}) << c.name;
  }
}

TEST_F(AtomicSave, UnwritableTargetsFailWithFileNameAndReason) {
  Write(Path("plain"), "a file, not a folder");
  ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
  struct Case {
    std::string target;
    const char* reason;
  } cases[] = {
      {Path("missing/chart.svg"), "No such file or directory"},
      {Path("plain/chart.svg"), "Not a directory"},
      {Path("folder"), "Is a directory"},
      {"/proc/pellmark_chart.svg", ""},
  };
  for (const Case& c : cases) {
    ExpectFailure([&] { WriteFileAtomically(c.target, std::string_view("x")); }, c.target,
                  c.reason);
  }
  EXPECT_EQ(ReadFile(Path("plain")), "a file, not a folder");
  EXPECT_TRUE(Entries(Path("folder")).empty());
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(AtomicSave, ProtectedLinkedAndSpecialTargets) {
  // A write-protected file is refused, even for root, and stays as it was.
  Write(Path("locked.svg"), "locked");
  ASSERT_EQ(::chmod(Path("locked.svg").c_str(), 0444), 0);
  ExpectFailure([&] { WriteFileAtomically(Path("locked.svg"), std::string_view("x")); },
                Path("locked.svg"), "Permission denied");
  EXPECT_EQ(ReadFile(Path("locked.svg")), "locked");

  // A link is written through; the link stays a link, relative or absolute.
  ASSERT_EQ(::mkdir(Path("real").c_str(), 0755), 0);
  Write(Path("real/chart.svg"), "old");
  ASSERT_EQ(::chmod(Path("real/chart.svg").c_str(), 0604), 0);
  ASSERT_EQ(::symlink("real/chart.svg", Path("link.svg").c_str()), 0);
  ASSERT_EQ(::symlink(Path("link.svg").c_str(), Path("link2.svg").c_str()), 0);
  WriteFileAtomically(Path("link2.svg"), std::string_view("new"));
  EXPECT_EQ(ReadFile(Path("real/chart.svg")), "new");
  struct stat st {};
  ASSERT_EQ(::lstat(Path("link.svg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(Path("real/chart.svg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  // A dangling link makes its target.
  ASSERT_EQ(::symlink("real/new.svg", Path("dangling.svg").c_str()), 0);
  WriteFileAtomically(Path("dangling.svg"), std::string_view("made"));
  EXPECT_EQ(ReadFile(Path("real/new.svg")), "made");

  // Not regular files, and a folder given with a trailing slash.
  ExpectFailure([] { WriteFileAtomically("/dev/null", std::string_view("x")); }, "/dev/null",
                "not a regular file");
  ExpectFailure([&] { WriteFileAtomically(Path("real/"), std::string_view("x")); }, Path("real/"),
                "Is a directory");
  EXPECT_EQ(Entries(Path("real")), (std::vector<std::string>{"chart.svg", "new.svg"}));
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"dangling.svg", "link.svg", "link2.svg",
                                                     "locked.svg", "real"}));
}

TEST_F(AtomicSave, NewFilesGetTheUsualPermissionsAndLongNamesWork) {
  for (bool unnamed : {true, false}) {
    AllowUnnamedTemporaryFiles(unnamed);
    const mode_t old = ::umask(022);
    const std::string name = Path(std::string(250, unnamed ? 'u' : 'n') + ".svg");  // 254 bytes
    WriteFileAtomically(name, std::string_view("x"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0) << unnamed;
    EXPECT_EQ(st.st_mode & 0777, 0644u) << unnamed;
  }
  EXPECT_EQ(Entries(dir_).size(), 2u);
}

// A save killed in the middle leaves the old file and no temporary, with or without O_TMPFILE.
TEST_F(AtomicSave, InterruptedSaveLeavesNoTemporary) {
  for (bool unnamed : {true, false}) {
    for (int sig : {SIGTERM, SIGINT, SIGKILL}) {
      if (!unnamed && sig == SIGKILL) continue;  // nothing can clean up after a kill
      const std::string target = Path("chart.svg");
      Write(target, "previous chart");
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        AllowUnnamedTemporaryFiles(unnamed);
        WriteFileAtomically(target, [sig](std::ostream& out) {
          out << std::string(1 << 20, 'x');  // well past the buffer: bytes are on disk
          out.flush();
          ::raise(sig);
        });
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status)) << unnamed << " " << sig;
      EXPECT_EQ(ReadFile(target), "previous chart") << unnamed << " " << sig;
      EXPECT_EQ(Entries(dir_), std::vector<std::string>{"chart.svg"}) << unnamed << " " << sig;
    }
  }
}

// Under nohup (SIGHUP ignored) or in a background job (SIGINT ignored) such a signal arriving
// during a save on the named path does nothing: the save completes.
TEST_F(AtomicSave, IgnoredSignalsLeaveTheSaveAlone) {
  for (int sig : {SIGHUP, SIGINT}) {
    const std::string target = Path("chart.svg");
    Write(target, "previous chart");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(sig, SIG_IGN);
      AllowUnnamedTemporaryFiles(false);
      try {
        WriteFileAtomically(target, [sig](std::ostream& out) {
          out << std::string(1 << 20, 'x');
          out.flush();
          ::raise(sig);
          out << "end";
        });
      } catch (...) {
        ::_exit(1);
      }
      // Still ignored afterwards.
      struct sigaction now {};
      ::sigaction(sig, nullptr, &now);
      ::_exit(now.sa_handler == SIG_IGN ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
    EXPECT_EQ(ReadFile(target), std::string(1 << 20, 'x') + "end") << sig;
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"chart.svg"}) << sig;
  }
}

// A save killed outright on the named path leaves its temporary; the next save into the folder
// removes it, and only temporaries whose process is gone and that nobody holds.
TEST_F(AtomicSave, NextSaveRemovesTemporariesOfKilledSaves) {
  const std::string target = Path("chart.svg");
  Write(target, "previous chart");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AllowUnnamedTemporaryFiles(false);
    WriteFileAtomically(target, [](std::ostream& out) {
      out << std::string(1 << 20, 'x');
      out.flush();
      ::raise(SIGKILL);
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> killed = Entries(dir_);
  ASSERT_EQ(killed.size(), 2u);
  EXPECT_EQ(killed[0].rfind(".pellmark-" + std::to_string(child) + "-", 0), 0u) << killed[0];

  // Another dead process's temporary that a writer elsewhere still holds, one of a live
  // process, and names that only look alike.
  const std::string held = ".pellmark-" + std::to_string(child) + "-7.tmp";
  const std::string alive = ".pellmark-" + std::to_string(::getpid()) + "-99.tmp";
  const std::vector<std::string> others = {".pellmark-0-1.tmp", ".pellmark-x-1.tmp",
                                           ".pellmark-" + std::to_string(child) + ".tmp",
                                           "pellmark-" + std::to_string(child) + "-1.tmp"};
  for (const std::string& name : others) Write(Path(name), "x");
  Write(Path(held), "x");
  Write(Path(alive), "x");
  const int heldFd = ::open(Path(held).c_str(), O_RDONLY);
  ASSERT_GE(heldFd, 0);
  ASSERT_EQ(::flock(heldFd, LOCK_EX), 0);

  for (bool unnamed : {true, false}) {
    AllowUnnamedTemporaryFiles(unnamed);
    WriteFileAtomically(Path("other.svg"), std::string_view("new"));
  }
  ::close(heldFd);
  std::vector<std::string> expected = others;
  expected.insert(expected.end(), {held, alive, "chart.svg", "other.svg"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(dir_), expected);
  EXPECT_EQ(ReadFile(target), "previous chart");
}

// Memory running out while the content is made is said in a user's words.
TEST_F(AtomicSave, OutOfMemoryIsSaidPlainly) {
  const std::string target = Path("chart.svg");
  ExpectFailure([&] { WriteFileAtomically(target, [](std::ostream&) { throw std::bad_alloc(); }); },
                target, "not enough memory for this input");
  EXPECT_TRUE(Entries(dir_).empty());
}

// A full disk: the system's reason in one line, the old file kept, nothing left behind.
TEST_F(AtomicSave, FullDiskIsReportedWithTheSystemsReason) {
  const std::string mnt = Path("tiny");
  ASSERT_EQ(::mkdir(mnt.c_str(), 0755), 0);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  for (bool unnamed : {true, false}) {
    AllowUnnamedTemporaryFiles(unnamed);
    const std::string target = mnt + "/chart.svg";
    Write(target, "previous chart");
    ExpectFailure([&] { WriteFileAtomically(target, std::string(1 << 20, 'x')); }, target,
                  "No space left on device");
    EXPECT_EQ(ReadFile(target), "previous chart");
    EXPECT_EQ(Entries(mnt), std::vector<std::string>{"chart.svg"});
  }
  ::umount(mnt.c_str());
}

}  // namespace
}  // namespace pellmark
