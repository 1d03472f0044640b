/*
 * Tests PrepareDestination against a fake World, which records the folders it makes and their
 * access, and a RecordingLog that keeps its lines. When elevated, it makes each missing folder
 * from the top down with access for the administrators only, logging each one. A folder already
 * there is left as it is, and the log names who else may change it. When not elevated, it makes
 * nothing and leaves the folder to the installer. A folder that cannot be made raises
 * DestinationFolderError carrying the folder and the reason.
 */
#include "install/prepare_destination.h"

#include "install_world.h"
#include "platform/fake/recording_log.h"
#include <gtest/gtest.h>

namespace oru::install {
namespace {

// The administrators-only entries with the protected flag set, as an earlier run of the setup
// leaves a folder.
const FolderAccess kMadeByTheSetup = {well_known::kAdministrators, *AdministratorsOnlyFolder().entries, true};
// What a folder made below C:\ keeps when its maker gives it nothing of its own.
const FolderAccess kInheritedFromTheRoot = {
    well_known::kAdministrators,
    std::vector<AccessEntry>{
        {AccessEntry::Kind::Allow, well_known::kAdministrators, access_rights::kFullControl, 0x13},
        {AccessEntry::Kind::Allow, well_known::kAuthenticatedUsers, 0x1301BF, 0x13},
    },
    false};

// Each case builds a fresh world and log, so no folder or line carries over between cases.
struct Prepared {
    World world;
    platform::fake::RecordingLog log;
};

TEST(PrepareDestination, ElevatedItMakesTheMissingFoldersForAdministratorsOnly) {
    const struct {
        const char* name;
        std::wstring destination;
        std::vector<std::wstring> existing;
        std::vector<std::wstring> made;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"the default folder",
         L"C:\\Oru",
         {},
         {L"C:\\Oru"},
         {L"Made the destination folder \"C:\\\\Oru\"; only the administrators and the system may change it"}},
        {"a trailing backslash", L"C:\\Oru\\", {}, {L"C:\\Oru"}, {}},
        {"folders missing above it",
         L"D:\\Lojas\\Caixa\\Oru",
         {},
         {L"D:\\Lojas", L"D:\\Lojas\\Caixa", L"D:\\Lojas\\Caixa\\Oru"},
         {L"Made the missing folder \"D:\\\\Lojas\" above the destination; only the administrators and the system "
          L"may change it",
          L"Made the missing folder \"D:\\\\Lojas\\\\Caixa\" above the destination; only the administrators and the "
          L"system may change it",
          L"Made the destination folder \"D:\\\\Lojas\\\\Caixa\\\\Oru\"; only the administrators and the system may "
          L"change it"}},
        {"one folder there above it",
         L"D:\\Lojas\\Caixa\\Oru",
         {L"D:\\Lojas"},
         {L"D:\\Lojas\\Caixa", L"D:\\Lojas\\Caixa\\Oru"},
         {}},
        {"on a share",
         L"\\\\servidor\\lojas\\Caixa\\Oru",
         {L"\\\\servidor\\lojas"},
         {L"\\\\servidor\\lojas\\Caixa", L"\\\\servidor\\lojas\\Caixa\\Oru"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepared p;
        // Existing folders are seeded with the setup's access, so only the missing ones should be
        // made.
        for (const auto& folder : c.existing) p.world.folders[folder] = kMadeByTheSetup;
        // With a trailing backslash the folder made is still C:\Oru, and on a share only the
        // folders below the seeded share are made.
        PrepareDestination(p.world, c.destination, p.log);
        std::vector<std::wstring> made;
        for (const auto& folder : c.made) {
            // The world logs each folder it makes as "make folder <path>", so matching its log
            // against this list checks the order and that nothing extra was made.
            made.push_back(L"make folder " + folder);
            ASSERT_TRUE(p.world.folders.contains(folder));
            const FolderAccess& access = p.world.folders.at(folder);
            EXPECT_TRUE(access.isProtected);
            EXPECT_EQ(access.entries, AdministratorsOnlyFolder().entries);
        }
        EXPECT_EQ(p.world.log, made) << "parents first, each made once";
        // Only the listed lines are required, so cases with an empty list check the folders alone.
        for (const auto& line : c.lines) EXPECT_TRUE(p.log.Has(line)) << testing::PrintToString(p.log.lines);
    }
}

TEST(PrepareDestination, AFolderAlreadyThereKeepsItsPermissionsAndTheLogSaysWhoElseMayChangeIt) {
    const struct {
        const char* name;
        std::wstring destination;
        FolderAccess access;
        std::wstring line;
    } cases[] = {
        {"made by an earlier setup", L"C:\\Oru", kMadeByTheSetup,
         L"The destination folder \"C:\\\\Oru\" exists; only the administrators and the system may change it"},
        {"made with what the drive's root passes on", L"C:\\Oru", kInheritedFromTheRoot,
         L"The destination folder \"C:\\\\Oru\" exists and others than the administrators may change it, and so "
         L"replace the programs installed there: \"Authenticated Users (S-1-5-11): add files, add folders, delete\"; "
         L"its permissions are left as they are"},
        {"a drive's root", L"D:\\", kInheritedFromTheRoot,
         L"The destination folder \"D:\\\\\" exists and others than the administrators may change it, and so "
         L"replace the programs installed there: \"Authenticated Users (S-1-5-11): add files, add folders, delete\"; "
         L"its permissions are left as they are"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepared p;
        // The destination is seeded with the given access before the call, so PrepareDestination
        // must find it and not make it again.
        p.world.folders[c.destination] = c.access;
        PrepareDestination(p.world, c.destination, p.log);
        EXPECT_TRUE(p.world.log.empty()) << "nothing made";
        EXPECT_EQ(p.world.folders.at(c.destination).entries, c.access.entries) << "nor changed";
        // There must be exactly one line: for the inherited access it names only the
        // non-administrator entry in readable form, and a drive's root is handled like any other
        // existing folder.
        EXPECT_EQ(p.log.lines, std::vector<std::wstring>{c.line});
    }
}

TEST(PrepareDestination, NotElevatedTheInstallerMakesTheFolderAsBefore) {
    Prepared p;
    // With elevation off nothing is touched, not even the world's folder map.
    p.world.elevated = false;
    PrepareDestination(p.world, L"C:\\Oru", p.log);
    EXPECT_TRUE(p.world.log.empty());
    EXPECT_TRUE(p.world.folders.empty());
    EXPECT_TRUE(p.log.Has(L"Not elevated: the installer makes the destination folder with this user's rights"));
}

TEST(PrepareDestination, AFolderThatCannotBeMadeIsAnError) {
    Prepared p;
    // Setting a refusal makes the fake world fail to make the folder, with this text as the
    // reason.
    p.world.folderRefusal = "Acesso negado.";
    try {
        PrepareDestination(p.world, L"C:\\Oru", p.log);
        ADD_FAILURE() << "made";
    } catch (const DestinationFolderError& error) {
        EXPECT_EQ(error.Folder(), L"C:\\Oru");
        EXPECT_EQ(error.Reason(), "Acesso negado.");
        // The message gives the folder in escaped form, with its backslashes doubled, followed by
        // the reason as given.
        EXPECT_STREQ(error.what(), "Could not make the destination folder \"C:\\\\Oru\": \"Acesso negado.\"");
    }
}

}  // namespace
}  // namespace oru::install
