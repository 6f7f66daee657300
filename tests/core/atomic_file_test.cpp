// The one save routine: complete files or none, links followed, protected files refused,
// nothing left behind by failures or interruptions.
#include "core/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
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
