// Links another user planted where oru-pack's output goes, with the tool run
// as root on a build server, as release engineers run it: they are followed
// only as the kernel's protected_symlinks rule would follow them, whatever the
// machine's fs.protected_symlinks says.
#include <sys/stat.h>
#include <unistd.h>

#include "oru_pack_runner.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Hex;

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
        test::WriteFileBytes(At("xy.lz"), kXyStream);
        test::WriteFileBytes(At("installer.exe"), Hex("4D 5A 01 02"));
        ASSERT_EQ(Run({"pack", At("installer.exe"), At("in.rec")}).exitCode, 0);
    }

    // A folder shared as /tmp is (or as mode says), owned by owner.
    void SharedFolder(const std::string& name, fs::perms mode, uid_t owner = 0, gid_t group = 0) {
        fs::create_directory(At(name));
        ASSERT_EQ(chown(At(name).c_str(), owner, group), 0);
        fs::permissions(At(name), mode);
    }

    // The attacker's move: a link made by nobody, with nobody's own rights.
    void LinkAsNobody(const std::string& to, const std::string& link) {
        const std::string command = "su nobody -s /bin/sh -c " + Quote("ln -s " + Quote(to) + " " + Quote(link));
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        struct stat status {};
        ASSERT_EQ(lstat(link.c_str(), &status), 0);
        ASSERT_EQ(status.st_uid, kNobody);
    }

    // Every command that writes a file, writing to output.
    std::vector<std::vector<std::string>> WritingCommands(const std::string& output) const {
        return {{"decode", At("xy.lz"), output},
                {"encode", At("xy.lz"), output},
                {"pack", At("installer.exe"), output},
                {"unpack", At("in.rec"), output}};
    }

    void ExpectSecretUntouched() const {
        EXPECT_EQ(test::ReadFileBytes(At("secret/file")), kSecret);
        EXPECT_EQ(fs::status(At("secret/file")).permissions(), fs::perms(0600));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(At("secret"))) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"file"}) << "nothing made in the root-only folder";
    }
};

TEST_F(OruPackPlantedLinks, NobodysLinkInAStickyFolderOthersMayWriteIsRefusedByEveryWritingCommand) {
    // World-writable as /tmp, and group-writable with nobody in the group.
    SharedFolder("world", fs::perms(01777));
    SharedFolder("group", fs::perms(01770), 0, kNobody);
    for (const std::string& folder : std::vector<std::string>{"world", "group"}) {
        LinkAsNobody(At("secret/file"), At(folder + "/to-file"));
        LinkAsNobody(At("secret/new"), At(folder + "/dangling"));
        LinkAsNobody(At("secret"), At(folder + "/to-folder"));
        for (const std::string& output :
             std::vector<std::string>{folder + "/to-file", folder + "/dangling", folder + "/to-folder/file"}) {
            for (const auto& command : WritingCommands(At(output))) {
                SCOPED_TRACE(command[0] + " " + output);
                const Result result = Run(command);
                EXPECT_EQ(result.exitCode, 1);
                EXPECT_NE(result.err.find("Not following the symbolic link"), std::string::npos) << result.err;
                EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
                ExpectSecretUntouched();
            }
        }
    }
}

// The engineer's own links, and those of the folder's owner, who could put
// anything there anyway, are written through as the kernel would follow them;
// so is a link in a folder that is not sticky, which is no planting ground of
// this kind (whoever may write there may replace any name in it).
TEST_F(OruPackPlantedLinks, LinksTheKernelWouldFollowAreWrittenThrough) {
    SharedFolder("world", fs::perms(01777));
    SharedFolder("nobodys", fs::perms(01777), kNobody, kNobody);
    SharedFolder("open", fs::perms(0777));
    fs::create_symlink(At("secret/file"), At("world/roots"));
    LinkAsNobody(At("secret/file"), At("nobodys/owners"));
    LinkAsNobody(At("secret/file"), At("open/not-sticky"));
    fs::create_symlink(At("secret"), At("world/roots-folder"));
    for (const std::string& output :
         std::vector<std::string>{"world/roots", "nobodys/owners", "open/not-sticky", "world/roots-folder/file"}) {
        SCOPED_TRACE(output);
        test::WriteFileBytes(At("secret/file"), kSecret);
        const Result result = Run({"decode", At("xy.lz"), At(output)});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(test::ReadFileBytes(At("secret/file")), Hex("78 79"));
        EXPECT_EQ(fs::status(At("secret/file")).permissions(), fs::perms(0600));
    }
    EXPECT_TRUE(fs::is_symlink(At("world/roots")) && fs::is_symlink(At("nobodys/owners")));
}

}  // namespace
}  // namespace oru::pack
