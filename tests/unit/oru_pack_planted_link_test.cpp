// What another user plants or swaps where oru-pack's output goes, with the
// tool run as root on a build server, as release engineers run it: links,
// pipes and folders of theirs in a shared sticky folder are refused as the
// kernel's protected_symlinks and protected_fifos rules would refuse them,
// whatever the machine's settings, a folder others may write to that is not
// sticky is not written through, and swapping a name while the tool works
// never leads it anywhere else.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "oru_pack_runner.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Hex;

const Bytes kXy = Hex("78 79");
const Bytes kXyStream = Hex("07 00 00 00 03 00 00 00 80 78 79");
const Bytes kSecret = Hex("AA BB CC");
constexpr uid_t kNobody = 65534;

class OruPackPlantedLinks : public OruPack {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "planting links as another user needs root";
        // nobody may pass through the test's folder to the shared ones in it.
        fs::permissions(dir_.path(), fs::perms(0711));
        fs::create_directory(At("secret"));
        fs::permissions(At("secret"), fs::perms(0700));
        test::WriteFileBytes(At("secret/file"), kSecret);
        fs::permissions(At("secret/file"), fs::perms(0600));
        // Root's pipe, read by the test all along: whatever is written to it
        // arrives here instead of blocking the tool.
        ASSERT_EQ(mkfifo(At("secret/pipe").c_str(), 0600), 0);
        pipeReader_ = open(At("secret/pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(pipeReader_, 0);
        test::WriteFileBytes(At("xy.lz"), kXyStream);
        test::WriteFileBytes(At("installer.exe"), Hex("4D 5A 01 02"));
        ASSERT_EQ(Run({"pack", At("installer.exe"), At("in.rec")}).exitCode, 0);
    }

    void TearDown() override {
        if (pipeReader_ >= 0) close(pipeReader_);
    }

    // A folder shared as /tmp is (or as mode says), owned by owner.
    void SharedFolder(const std::string& name, fs::perms mode, uid_t owner = 0, gid_t group = 0) {
        fs::create_directory(At(name));
        ASSERT_EQ(chown(At(name).c_str(), owner, group), 0);
        fs::permissions(At(name), mode);
    }

    // The attacker's moves, with nobody's own rights.
    static void AsNobody(const std::string& command) {
        const std::string su = "su nobody -s /bin/sh -c " + Quote(command);
        ASSERT_EQ(std::system(su.c_str()), 0) << su;
    }

    void LinkAsNobody(const std::string& to, const std::string& link) {
        AsNobody("ln -s " + Quote(to) + " " + Quote(link));
        struct stat status {};
        ASSERT_EQ(lstat(link.c_str(), &status), 0);
        ASSERT_EQ(status.st_uid, kNobody);
    }

    // Every command that writes a file, writing to output.
    std::vector<std::vector<std::string>> WritingCommands(const std::string& output) const {
        return {{"decode", At("xy.lz"), output},
                {"encode", At("xy.lz"), output},
                {"pack", At("installer.exe"), output},
                {"unpack", At("in.rec"), output},
                {"place", At("installer.exe"), output}};
    }

    // The bytes that reached root's pipe since the last call.
    std::size_t ReadFromPipe() const {
        std::size_t total = 0;
        char buffer[4096];
        for (ssize_t got; (got = read(pipeReader_, buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(got);
        return total;
    }

    std::set<std::string> SecretNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(At("secret"))) names.insert(entry.path().filename());
        return names;
    }

    void ExpectSecretUntouched() const {
        EXPECT_EQ(test::ReadFileBytes(At("secret/file")), kSecret);
        EXPECT_EQ(fs::status(At("secret/file")).permissions(), fs::perms(0600));
        EXPECT_EQ(SecretNames(), (std::set<std::string>{"file", "pipe"})) << "nothing made in the root-only folder";
        EXPECT_EQ(ReadFromPipe(), 0u) << "nothing written to root's pipe";
    }

    int pipeReader_ = -1;
};

TEST_F(OruPackPlantedLinks, WhatAnotherUserPlantedOrCouldSwapIsRefusedByEveryWritingCommand) {
    // World-writable as /tmp, and group-writable with nobody in the group;
    // and a folder open to all that is not sticky.
    SharedFolder("world", fs::perms(01777));
    SharedFolder("group", fs::perms(01770), 0, kNobody);
    SharedFolder("open", fs::perms(0777));
    const std::string link = "Not following the symbolic link";
    std::vector<std::pair<std::string, std::string>> cases;  // output, reason
    for (const std::string folder : {"world", "group"}) {
        LinkAsNobody(At("secret/file"), At(folder + "/to-file"));
        LinkAsNobody(At("secret/new"), At(folder + "/dangling"));
        LinkAsNobody(At("secret"), At(folder + "/to-folder"));
        LinkAsNobody(At("secret/pipe"), At(folder + "/to-pipe"));
        for (const std::string name : {"to-file", "dangling", "to-folder/file", "to-pipe"}) {
            cases.emplace_back(folder + "/" + name, link);
        }
    }
    AsNobody("mkdir " + Quote(At("world/nobodys")) + " && mkfifo " + Quote(At("world/nobodys-pipe")));
    ASSERT_EQ(mkfifo(At("open/pipe").c_str(), 0600), 0);
    LinkAsNobody(At("secret/file"), At("open/to-file"));
    const std::string notSticky = "others may write to it and it is not sticky";
    cases.insert(cases.end(), {{"world/nobodys/file", "Not writing through the folder"},
                               {"world/nobodys-pipe", "of user 65534: in a sticky folder"},
                               {"open/to-file", notSticky},
                               {"open/new", notSticky},
                               {"open/pipe", notSticky}});
    // Read all along, so that a tool that writes to them fails the test
    // instead of hanging it.
    std::vector<int> pipes;
    for (const std::string pipe : {"world/nobodys-pipe", "open/pipe"}) {
        pipes.push_back(open(At(pipe).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_GE(pipes.back(), 0);
    }
    for (const auto& [output, reason] : cases) {
        for (const auto& command : WritingCommands(At(output))) {
            SCOPED_TRACE(command[0] + " " + output);
            const Result result = Run(command);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            ExpectSecretUntouched();
        }
    }
    for (const int pipe : pipes) {
        char byte = 0;
        EXPECT_EQ(read(pipe, &byte, 1), 0) << "nothing written to the pipes";
        close(pipe);
    }
    EXPECT_TRUE(fs::is_empty(At("world/nobodys")) && !fs::exists(At("open/new")));
}

// The engineer's own links and pipes, and those of the folder's owner, who
// could put anything there anyway, are written through as the kernel would
// follow and open them; place makes the missing folders, root's own.
TEST_F(OruPackPlantedLinks, WhatTheKernelWouldFollowIsWrittenThrough) {
    SharedFolder("world", fs::perms(01777));
    SharedFolder("nobodys", fs::perms(01777), kNobody, kNobody);
    fs::create_symlink(At("secret/file"), At("world/roots"));
    LinkAsNobody(At("secret/file"), At("nobodys/owners"));
    fs::create_symlink(At("secret"), At("world/roots-folder"));
    fs::create_symlink(At("secret/pipe"), At("world/roots-pipe"));
    for (const std::string output : {"world/roots", "nobodys/owners", "world/roots-folder/file"}) {
        SCOPED_TRACE(output);
        test::WriteFileBytes(At("secret/file"), kSecret);
        const Result result = Run({"decode", At("xy.lz"), At(output)});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(test::ReadFileBytes(At("secret/file")), kXy);
        EXPECT_EQ(fs::status(At("secret/file")).permissions(), fs::perms(0600));
    }
    EXPECT_TRUE(fs::is_symlink(At("world/roots")) && fs::is_symlink(At("nobodys/owners")));

    const Result toPipe = Run({"decode", At("xy.lz"), At("world/roots-pipe")});
    EXPECT_EQ(toPipe.exitCode, 0) << toPipe.err;
    EXPECT_EQ(ReadFromPipe(), kXy.size());

    const Result placed = Run({"place", At("installer.exe"), At("world/made/deeper/OruSetup.exe")});
    EXPECT_EQ(placed.exitCode, 0) << placed.err;
    EXPECT_EQ(test::ReadFileBytes(At("world/made/deeper/OruSetup.exe")), Hex("4D 5A 01 02"));
    struct stat made {};
    ASSERT_EQ(stat(At("world/made").c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, 0u);
}

// nobody exchanges a name in a shared sticky folder with a link into root's
// folder as fast as it can (name_swapper, each exchange atomic) while the tool
// writes to that name again and again; the old way, which checked a path and
// then looked it up again, wrote through the link a few times in a few hundred.
TEST_F(OruPackPlantedLinks, ANameSwappedWhileTheToolWorksNeverLeadsIntoRootsFolder) {
    SharedFolder("world", fs::perms(01777));
    struct Swap {
        const char* what;
        std::string name, spare, plant, output;
        std::set<std::string> outcomes;  // the error lines' reasons, or "" for a file written
    };
    const std::vector<Swap> swaps = {
        {"a plain file and a link to root's pipe",
         "out",
         "spare",
         "touch out && ln -s " + Quote(At("secret/pipe")) + " spare",
         At("world/out"),
         {"", "Not following the symbolic link"}},
        {"nobody's folder and a link to root's folder",
         "dir",
         "spare-dir",
         "mkdir dir && ln -s " + Quote(At("secret")) + " spare-dir",
         At("world/dir/out"),
         {"Not writing through the folder", "Not following the symbolic link"}},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.what);
        AsNobody("cd " + Quote(At("world")) + " && " + swap.plant);
        test::WriteFileBytes(At("swapping"), {});
        const std::string attacker = "exec " + Quote(NAME_SWAPPER_PATH) + " " + Quote(At("world")) + " " + swap.name +
                                     " " + swap.spare + " " + Quote(At("swapping"));
        const char* arguments[] = {"su", "nobody", "-s", "/bin/sh", "-c", attacker.c_str(), nullptr};
        pid_t swapper = 0;
        ASSERT_EQ(posix_spawnp(&swapper, "su", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);

        std::set<std::string> seen;
        int runs = 0;
        int ledAstray = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (; runs < 300 && std::chrono::steady_clock::now() < end; ++runs) {
            const Result result = Run({"decode", At("xy.lz"), swap.output});
            const std::size_t reason = result.err.find(". ");
            seen.insert(result.exitCode == 0 ? "" : result.err.substr(reason + 2));
            const bool astray = ReadFromPipe() != 0 || SecretNames() != std::set<std::string>{"file", "pipe"};
            ledAstray += astray ? 1 : 0;
            for (const std::string& name : SecretNames()) {
                if (name != "file" && name != "pipe") fs::remove(At("secret/" + name));
            }
            // Root's file in nobody's place stops the exchanges: the attacker
            // gets the name back, as the other of the pair.
            const std::string name = At("world/" + swap.name);
            struct stat status {};
            if (lstat(name.c_str(), &status) == 0 && status.st_uid == 0) {
                fs::remove(name);
                if (fs::is_symlink(At("world/" + swap.spare))) {
                    test::WriteFileBytes(name, {});
                } else {
                    fs::create_symlink(At("secret/pipe"), name);
                }
                ASSERT_EQ(lchown(name.c_str(), kNobody, kNobody), 0);
            }
        }
        fs::remove(At("swapping"));
        int status = 0;
        ASSERT_EQ(waitpid(swapper, &status, 0), swapper);
        EXPECT_EQ(ledAstray, 0) << "runs of " << runs << " that wrote through the link or left a file in root's folder";
        EXPECT_EQ(test::ReadFileBytes(At("secret/file")), kSecret);
        // Each outcome as the reason it starts with, so that any other shows.
        std::set<std::string> outcomes;
        for (const std::string& outcome : seen) {
            std::string shown = outcome;
            for (const std::string& expected : swap.outcomes) {
                if (!expected.empty() && outcome.starts_with(expected)) shown = expected;
            }
            outcomes.insert(shown);
        }
        EXPECT_EQ(outcomes, swap.outcomes)
            << "the name was seen as each of the pair, and nothing else went wrong, in " << runs << " runs";
    }
}

}  // namespace
}  // namespace oru::pack
