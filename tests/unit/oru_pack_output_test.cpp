// What oru-pack does to the place its output goes, run as a release engineer
// runs it: never replacing what is not a plain file of its own.
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "oru_pack_runner.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Hex;

// A block stream of "xy" and its bytes.
const Bytes kXy = Hex("78 79");
// The encoded form SetUp writes to xy.lz; decoding it must give kXy.
const Bytes kXyStream = Hex("07 00 00 00 03 00 00 00 80 78 79");

// Each test runs in a folder of its own reached through At(); Files() lists that folder, which is
// why xy.lz appears in every expected listing.
class OruPackOutput : public OruPack {
protected:
    void SetUp() override { test::WriteFileBytes(At("xy.lz"), kXyStream); }
    // Decodes xy.lz into output, so every output test writes the same two bytes.
    Result Decode(const std::string& output) const { return Run({"decode", At("xy.lz"), output}); }
    static fs::perms Permissions(const std::string& path) { return fs::status(path).permissions(); }
};

TEST_F(OruPackOutput, APlainFileIsReplacedWholeAndKeepsItsPermissions) {
    for (const fs::perms kept : {fs::perms(0444), fs::perms(0640), fs::perms(0755)}) {
        test::WriteFileBytes(At("out"), Hex("01 02 03"));
        fs::permissions(At("out"), kept);
        ASSERT_EQ(Decode(At("out")).exitCode, 0);
        EXPECT_EQ(test::ReadFileBytes(At("out")), kXy);
        EXPECT_EQ(Permissions(At("out")), kept);
        // The output was left at 0444 after the first round, so owner write is added back for the
        // next round's WriteFileBytes to overwrite it.
        fs::permissions(At("out"), fs::perms::owner_write, fs::perm_options::add);
    }
    ASSERT_EQ(Decode(At("new")).exitCode, 0);
    EXPECT_EQ(
        Permissions(At("new")), fs::perms(0666) &
                                    ~[] {
                                        // umask can only be read by setting it, so the mask is set
                                        // to 0 and the old value put straight back. With a mask of
                                        // 022, 0666 & ~022 gives 0644.
                                        const mode_t mask = umask(0);
                                        umask(mask);
                                        return fs::perms(mask);
                                    }())
        << "a new file takes the usual permissions";
}

TEST_F(OruPackOutput, ALinkIsWrittenThroughAndStays) {
    fs::create_directory(At("real"));
    test::WriteFileBytes(At("real/target"), Hex("01"));
    fs::permissions(At("real/target"), fs::perms(0600));
    // A link to a link: both links must survive, and the bytes and the 0600 mode land on
    // real/target at the end of the chain.
    fs::create_symlink("real/target", At("link"));
    fs::create_symlink("link", At("link-to-link"));
    fs::create_symlink("real/absent", At("dangling"));

    ASSERT_EQ(Decode(At("link-to-link")).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(At("link-to-link")) && fs::is_symlink(At("link")));
    EXPECT_EQ(test::ReadFileBytes(At("real/target")), kXy);
    EXPECT_EQ(Permissions(At("real/target")), fs::perms(0600));

    ASSERT_EQ(Decode(At("dangling")).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(At("dangling")));
    EXPECT_EQ(test::ReadFileBytes(At("real/absent")), kXy) << "the file the link names is made";
    EXPECT_EQ(Files(), (std::vector<std::string>{"dangling", "link", "link-to-link", "real", "xy.lz"}));
}

TEST_F(OruPackOutput, DevicesAndPipesAreWrittenToNeverReplaced) {
    // As root, a node of the null device of the test's own, so that a tool
    // that replaces devices replaces no device of the machine's; otherwise
    // the machine's /dev/null, which an ordinary user cannot replace.
    std::string null = "/dev/null";
    // Only root may mknod, and the node sits in the test's folder.
    if (geteuid() == 0) {
        null = At("null");
        ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const Result toNull = Decode(null);
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    struct stat device {};
    ASSERT_EQ(stat(null.c_str(), &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << null << " is still a device";

    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
    // The reader gives up after a while, so that a tool that never opens
    // the pipe fails the test instead of hanging it.
    const std::string reader = "timeout 20 cat " + Quote(At("pipe")) + " > " + Quote(At("from-pipe")) + " &";
    // The trailing & puts cat in the background, so system returns at once while the reader waits
    // on the pipe.
    ASSERT_EQ(std::system(reader.c_str()), 0);
    EXPECT_EQ(Decode(At("pipe")).exitCode, 0);
    // Polls for up to 100 × 50 ms, five seconds, for the background reader to finish writing.
    for (int i = 0; i < 100 && test::ReadFileBytes(At("from-pipe")) != kXy; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(test::ReadFileBytes(At("from-pipe")), kXy) << "the bytes went through the pipe";
    EXPECT_TRUE(fs::is_fifo(At("pipe"))) << "the pipe is still a pipe";
}

// The error text is the system's "Is a directory", and the folder is left untouched and empty.
TEST_F(OruPackOutput, AFolderIsRefused) {
    fs::create_directory(At("folder"));
    const Result result = Decode(At("folder"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Is a directory"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_directory(At("folder")) && fs::is_empty(At("folder")));
}

TEST_F(OruPackOutput, UnpackReplacesTheFileCompletely) {
    test::WriteFileBytes(At("abc.rec"), Hex("08 03 00 00 00 61 62 63 00"));
    test::WriteFileBytes(At("setup_oru_.exe"), test::RandomBytes(5000, 3));
    ASSERT_EQ(Run({"unpack", At("abc.rec"), At("setup_oru_.exe")}).exitCode, 0);
    // The second unpack writes over the first run's output, so replacing an existing file is
    // exercised.
    ASSERT_EQ(Run({"unpack", At("abc.rec"), At("setup_oru_.exe")}).exitCode, 0);
    EXPECT_EQ(test::ReadFileBytes(At("setup_oru_.exe")), Hex("61 62 63"));

    test::WriteFileBytes(At("empty.rec"), Hex("01 00"));
    ASSERT_EQ(Run({"unpack", At("empty.rec"), At("empty.exe")}).exitCode, 0);
    // empty.rec unpacks to a file of size 0.
    EXPECT_EQ(fs::file_size(At("empty.exe")), 0u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"abc.rec", "empty.exe", "empty.rec", "setup_oru_.exe", "xy.lz"}))
        << "no partial files are left beside the targets";
}

TEST_F(OruPackOutput, UnpackFailureNamesTheFullPathAndLeavesNoFile) {
    test::WriteFileBytes(At("abc.rec"), Hex("08 03 00 00 00 61 62 63 00"));
    const std::string target = At("missing folder/setup_oru_.exe");
    const Result missing = Run({"unpack", At("abc.rec"), target});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Cannot create file \"" + target + "\". No such file or directory"), std::string::npos)
        << missing.err;
    // A folder standing where the file should go: the folder is kept as it is.
    fs::create_directories(At("taken/inside"));
    // A folder at the target path fails the unpack and keeps its contents; the listing shows no
    // partial file left.
    EXPECT_EQ(Run({"unpack", At("abc.rec"), At("taken")}).exitCode, 1);
    EXPECT_TRUE(fs::exists(At("taken/inside")));
    EXPECT_EQ(Files(), (std::vector<std::string>{"abc.rec", "taken", "xy.lz"}));
}

TEST_F(OruPackOutput, TheInputAsItsOwnOutputIsRefusedBeforeAnythingIsWritten) {
    const Bytes input = test::StructuredBytes(5000, 9);
    test::WriteFileBytes(At("same.bin"), input);
    // same.rec is made here so unpack has a valid input to aim at itself.
    ASSERT_EQ(Run({"pack", At("same.bin"), At("same.rec")}).exitCode, 0);
    fs::create_symlink("same.bin", At("alias"));
    fs::create_hard_link(At("same.bin"), At("other-name"));
    const struct {
        std::vector<std::string> arguments;
    } cases[] = {
        {{"encode", At("same.bin"), At("same.bin")}},   {{"encode", At("same.bin"), At("alias")}},
        {{"encode", At("same.bin"), At("other-name")}}, {{"decode", At("same.bin"), At("./same.bin")}},
        {{"pack", At("same.bin"), At("same.bin")}},     {{"unpack", At("same.rec"), At("same.rec")}},
    };
    for (const auto& c : cases) {
        const Result result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments[0] << " " << c.arguments[2];
        EXPECT_NE(result.err.find("is the input file itself"), std::string::npos) << result.err;
    }
    EXPECT_EQ(test::ReadFileBytes(At("same.bin")), input);
    EXPECT_TRUE(fs::is_symlink(At("alias")));
    EXPECT_EQ(Files(), (std::vector<std::string>{"alias", "other-name", "same.bin", "same.rec", "xy.lz"}));
}

// The partial file's name is known, so what a stopped run left is replaced,
// and a link planted under that name is removed, not written through.
TEST_F(OruPackOutput, WhatLiesUnderThePartialNameIsReplacedNotFollowed) {
    // Leftover bytes under the partial name are replaced, and the output is correct.
    test::WriteFileBytes(At("out.oru-pack-partial"), Hex("EE EE EE EE"));
    ASSERT_EQ(Decode(At("out")).exitCode, 0);
    EXPECT_EQ(test::ReadFileBytes(At("out")), kXy);

    test::WriteFileBytes(At("victim"), Hex("AA"));
    // A link under out2's partial name is removed rather than followed, so victim keeps its byte.
    fs::create_symlink(At("victim"), At("out2.oru-pack-partial"));
    ASSERT_EQ(Decode(At("out2")).exitCode, 0);
    EXPECT_EQ(test::ReadFileBytes(At("victim")), Hex("AA"));
    EXPECT_EQ(test::ReadFileBytes(At("out2")), kXy);
    EXPECT_EQ(Files(), (std::vector<std::string>{"out", "out2", "victim", "xy.lz"}));
}

// Ctrl+C or a service manager's SIGTERM part-way: no partial file stays.
TEST_F(OruPackOutput, AnInterruptedRunLeavesNoPartialFile) {
    // 24 MiB of input keeps the encoder running long enough for its partial file to be seen before
    // the signal.
    test::WriteFileBytes(At("big"), test::StructuredBytes(24 * 1024 * 1024, 4));
    test::WriteFileBytes(At("big.lz"), Hex("01 02"));
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const pid_t child = fork();
        if (child == 0) {
            // The child becomes oru-pack. If execl fails, _exit(127) ends it without running the
            // parent's test code.
            execl(ORU_PACK_PATH, "oru-pack", "encode", At("big").c_str(), At("big.lz").c_str(), nullptr);
            _exit(127);
        }
        ASSERT_GT(child, 0);
        const fs::path partial = At("big.lz.oru-pack-partial");
        bool seen = false;
        // Polls for up to 20000 × 200 µs, four seconds, for the partial file to appear.
        for (int i = 0; i < 20000 && !(seen = fs::exists(partial)); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(seen) << "the partial file appears while the tool writes";
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        // The tool must die by the very signal sent, not exit with a code, after removing its
        // partial file.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "the tool ends by the signal, as a shell expects (status " << status << ")";
        EXPECT_FALSE(fs::exists(partial));
        EXPECT_EQ(test::ReadFileBytes(At("big.lz")), Hex("01 02")) << "the old file is left as it was";
    }
}

}  // namespace
}  // namespace oru::pack
