/*
 * Table tests for two folder helpers. CheckFolder names the fault of a folder text, or None.
 * FolderRoot reduces an accepted folder to the root whose presence is asked about. Each failing
 * case prints the folder it concerns, so a broken row is easy to find.
 */
#include "install/destination_folder.h"
#include <gtest/gtest.h>

namespace oru::install {
namespace {

// One check for the wizard's folder, /dir= and an earlier installation's folder.
TEST(CheckFolder, TakesOnlyAWholePathThatFitsBetweenQuotes) {
    // A whole path is a letter, a colon and a backslash, or two backslashes followed by a
    // non-empty server and share. Forward slashes, a leading space, a digit for a drive, or an
    // empty server or share fail. Blank text is Empty. A quote or line break is UnsafeCharacter
    // even in "Oru\"", which is also relative, so that fault is the one reported.
    const struct {
        const wchar_t* folder;
        FolderFault fault;
    } cases[] = {
        {L"C:\\Oru", FolderFault::None},
        {L"d:\\", FolderFault::None},
        {L"C:\\Pasta com espaços e acentuação\\", FolderFault::None},
        {L"\\\\servidor\\lojas", FolderFault::None},
        {L"\\\\servidor\\lojas\\Oru", FolderFault::None},
        {L"OruRel", FolderFault::NotWholePath},
        {L"Oru\\Rel", FolderFault::NotWholePath},
        {L".\\Oru", FolderFault::NotWholePath},
        {L"C:Oru", FolderFault::NotWholePath},
        {L"C:", FolderFault::NotWholePath},
        {L"C:/Oru", FolderFault::NotWholePath},
        {L"1:\\Oru", FolderFault::NotWholePath},
        {L"\\Oru", FolderFault::NotWholePath},
        {L"\\\\servidor", FolderFault::NotWholePath},
        {L"\\\\servidor\\", FolderFault::NotWholePath},
        {L"\\\\\\lojas", FolderFault::NotWholePath},
        {L"\\\\servidor\\\\lojas", FolderFault::NotWholePath},
        {L" C:\\Oru", FolderFault::NotWholePath},
        {L"", FolderFault::Empty},
        {L"   ", FolderFault::Empty},
        {L"C:\\Oru\" /type=Admin", FolderFault::UnsafeCharacter},
        {L"Oru\"", FolderFault::UnsafeCharacter},
        {L"C:\\Oru\nX", FolderFault::UnsafeCharacter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckFolder(c.folder), c.fault) << testing::PrintToString(std::wstring(c.folder));
    }
    // CheckPathText does not ask for a whole path the way CheckFolder does: the bare name oru.log
    // passes it.
    EXPECT_EQ(CheckPathText(L"oru.log"), FolderFault::None) << "a log file's name may be made whole later";
}

// What the system is asked about: whether this root is there.
TEST(FolderRoot, IsTheDriveOrTheShareAWholeFolderIsIn) {
    const struct {
        const wchar_t* folder;
        const wchar_t* root;
    } cases[] = {
        {L"C:\\Oru", L"C:\\"},
        {L"q:\\oru\\lojas", L"Q:\\"},
        {L"d:\\", L"D:\\"},
        {L"\\\\servidor\\lojas", L"\\\\servidor\\lojas\\"},
        {L"\\\\servidor\\lojas\\", L"\\\\servidor\\lojas\\"},
        {L"\\\\servidor\\lojas\\Oru\\Nova", L"\\\\servidor\\lojas\\"},
        {L"\\\\10.0.0.5\\c$\\Oru", L"\\\\10.0.0.5\\c$\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderRoot(c.folder), c.root) << testing::PrintToString(std::wstring(c.folder));
    }
}

}  // namespace
}  // namespace oru::install
