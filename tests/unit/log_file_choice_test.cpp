/*
 * Checks the rules for choosing a log file. KindOfLogPath sorts a path into a drive's file, a
 * share or a device. RefusedLogPath refuses any kind other than a drive's file, and only for an
 * elevated program. RefusedLogFile judges an opened file by whether it already existed, is a link,
 * has a single name, and who owns it. Each refusal is a reason string, and empty means accepted.
 */
#include "platform/log_file_choice.h"

#include <gtest/gtest.h>

namespace oru::platform {
namespace {

// Reserved device names count even with an extension or a space before it ("con.log", "Com1
// .txt"), but longer names such as "console.log" and "COM10.log" do not. A stream suffix, a
// drive-relative path and a bare relative name all count as Device, not Drive.
TEST(LogFileChoice, TellsADrivesFileFromSharesAndDevices) {
    const struct {
        const wchar_t* path;
        LogPathKind kind;
    } cases[] = {
        {L"C:\\Windows\\Logs\\Oru\\setup.log", LogPathKind::Drive},
        {L"d:\\oru.log", LogPathKind::Drive},
        {L"\\\\?\\C:\\Windows\\Temp\\oru.log", LogPathKind::Drive},
        {L"C:\\Logs\\console.log", LogPathKind::Drive},
        {L"C:\\Logs\\COM10.log", LogPathKind::Drive},
        {L"\\\\host\\share\\x.log", LogPathKind::Share},
        {L"\\\\?\\UNC\\host\\share\\x.log", LogPathKind::Share},
        {L"\\\\?\\unc\\host\\share\\x.log", LogPathKind::Share},
        {L"\\\\.\\pipe\\oru", LogPathKind::Device},
        {L"\\\\.\\C:\\oru.log", LogPathKind::Device},
        {L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\oru.log", LogPathKind::Device},
        {L"\\??\\C:\\oru.log", LogPathKind::Drive},
        {L"C:\\Logs\\NUL", LogPathKind::Device},
        {L"C:\\Logs\\con.log", LogPathKind::Device},
        {L"C:\\Logs\\Com1 .txt", LogPathKind::Device},
        {L"C:\\Logs\\LPT\u00B9", LogPathKind::Device},
        {L"C:\\Logs\\CONOUT$", LogPathKind::Device},
        {L"\\\\?\\C:\\Logs\\aux", LogPathKind::Device},
        {L"C:\\Logs\\oru.log:hidden", LogPathKind::Device},
        {L"C:oru.log", LogPathKind::Device},
        {L"oru.log", LogPathKind::Device},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfLogPath(c.path), c.kind) << testing::PrintToString(c.path);
}

TEST(LogFileChoice, AnElevatedProgramOpensOnlyADrivesFile) {
    for (const LogPathKind kind : {LogPathKind::Drive, LogPathKind::Share, LogPathKind::Device}) {
        // Elevated, only Drive gives an empty refusal; not elevated, every kind gives one.
        EXPECT_EQ(RefusedLogPath(kind, true).empty(), kind == LogPathKind::Drive) << static_cast<int>(kind);
        EXPECT_EQ(RefusedLogPath(kind, false), L"") << static_cast<int>(kind);
    }
    EXPECT_NE(RefusedLogPath(LogPathKind::Share, true).find(L"network"), std::wstring::npos);
}

TEST(LogFileChoice, AnElevatedProgramAppendsOnlyToAFileItsOwnSideOwns) {
    const FileOwner kOwners[] = {FileOwner::ThisAccount, FileOwner::Administrators, FileOwner::System,
                                 FileOwner::Other};
    const struct {
        const char* name;
        bool existed, link, plain;
        FileOwner owner;
        bool elevated;
        const wchar_t* refusal;  // part of the reason; nullptr when written to
    } cases[] = {
        {"made new, elevated", false, false, true, FileOwner::Administrators, true, nullptr},
        {"this account's, elevated", true, false, true, FileOwner::ThisAccount, true, nullptr},
        {"the administrators', elevated", true, false, true, FileOwner::Administrators, true, nullptr},
        {"the system's, elevated", true, false, true, FileOwner::System, true, nullptr},
        {"another account's, elevated", true, false, true, FileOwner::Other, true, L"another account owns"},
        {"another account's, not elevated", true, false, true, FileOwner::Other, false, nullptr},
        {"a link, elevated", true, true, true, FileOwner::ThisAccount, true, L"link"},
        {"a link, not elevated", true, true, true, FileOwner::ThisAccount, false, L"link"},
        {"a hard link, elevated", true, false, false, FileOwner::Administrators, true, L"one name"},
        {"a hard link, not elevated", true, false, false, FileOwner::ThisAccount, false, L"one name"},
    };
    for (const auto& c : cases) {
        // The braced fields are, in order: existed, link, single-named, owner. A link or a file
        // with more than one name is refused whether elevated or not. Another account's file is
        // refused only when elevated.
        const std::wstring refusal = RefusedLogFile({c.existed, c.link, c.plain, c.owner}, c.elevated);
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, L"") << c.name;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::wstring::npos) << c.name;
        }
    }
    // A file made by this run is its own, whoever the system names as owner.
    for (const FileOwner owner : kOwners) {
        // When the file did not exist before, the owner is never a reason to refuse it, whichever
        // of the four owners the system reports.
        EXPECT_EQ(RefusedLogFile({false, false, true, owner}, true), L"") << static_cast<int>(owner);
    }
}

}  // namespace
}  // namespace oru::platform
