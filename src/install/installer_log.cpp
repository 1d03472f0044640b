/*
 * Prepares and reads back the product installer's own log. PrepareInstallerLog gets the file
 * through InstallerHost and adds the /LOG switch only while the command line still fits. Whenever
 * the installer runs without /LOG, it writes the reason to the setup's log. The file it returns is
 * held until the installer has ended. CopyInstallerLogTail then reads the file's end through that
 * handle, and LastLines guesses the encoding and splits the text into lines, each of which goes
 * into the setup's log.
 */
#include "install/installer_log.h"

#include <algorithm>

#include "install/install_command.h"
#include "install/installer_host.h"
#include "support/ansi_text.h"
#include "support/error_text.h"
#include "support/exit_codes.h"
#include "support/quoted_text.h"
#include "support/utf8_text.h"

namespace oru::install {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

std::size_t Count(std::wstring_view text, wchar_t c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

// Text in UTF-16 has a zero byte beside nearly every character of a log's
// Latin script; ANSI and UTF-8 text has none.
bool LooksLikeUtf16(std::string_view bytes) {
    // True when at least a third of the bytes are zero. For example, "ab\r\n" in UTF-16 is 8 bytes
    // with 4 zeros, and 4 * 3 >= 8. Empty input is never UTF-16.
    return bytes.starts_with(kUtf16Mark) ||
           (!bytes.empty() && Count(bytes, std::string_view("\0", 1)) * 3 >= bytes.size());
}

std::wstring FromUtf16(std::string_view bytes, bool cut) {
    if (bytes.starts_with(kUtf16Mark)) bytes.remove_prefix(kUtf16Mark.size());
    // A tail may begin at an odd byte: a line end's zero byte follows it.
    if (cut) {
        // A line feed, a low byte followed by a zero byte, must start at an even offset. If it is
        // found at an odd one, the tail began on a character's high byte, so that byte is dropped
        // to realign.
        const std::size_t end = bytes.find(std::string_view("\n\0", 2));
        if (end != std::string_view::npos && end % 2 == 1) bytes.remove_prefix(1);
    }
    std::wstring text;
    text.reserve(bytes.size() / 2);
    // Bytes are paired little-endian, low byte first; an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(
            static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

// UTF-8 when it is valid UTF-8 (ANSI text with accents seldom is), else the
// system's ANSI code page.
std::wstring FromBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return support::Utf8ToWide(bytes.substr(kUtf8Mark.size()));
    std::wstring text = support::Utf8ToWide(bytes);
    // The bytes count as valid UTF-8 when decoding yields no more U+FFFD than the bytes already
    // spelled out, so the decoder added none.
    if (Count(text, L'\uFFFD') == Count(bytes, kReplacementUtf8)) return text;
    return support::AnsiToWide(bytes);
}

}  // namespace

std::wstring InstallerLogPath(std::wstring_view setupLogPath) {
    const std::size_t name = setupLogPath.find_last_of(L"\\/");
    const std::size_t dot = setupLogPath.rfind(L'.');
    // A dot right after the last separator (a leading-dot name) or inside a folder name is not an
    // extension: C:\my.dir\log gives C:\my.dir\log-installer, and C:\Logs\.hidden gives
    // C:\Logs\.hidden-installer.
    const bool hasExtension = dot != std::wstring_view::npos && (name == std::wstring_view::npos || dot > name + 1);
    const std::size_t at = hasExtension ? dot : setupLogPath.size();
    return std::wstring(setupLogPath.substr(0, at)) + L"-installer" + std::wstring(setupLogPath.substr(at));
}

std::wstring WithInstallerLog(const std::wstring& commandLine, const std::wstring& logPath) {
    return commandLine + L" /LOG=\"" + logPath + L"\"";
}

std::vector<std::wstring> LastLines(std::string_view bytes, bool cut, std::size_t count) {
    std::wstring text = LooksLikeUtf16(bytes) ? FromUtf16(bytes, cut) : FromBytes(bytes);
    std::size_t from = 0;
    // The cut first line is dropped up to its line end. With no line end at all, the whole text is
    // one partial line and nothing is returned.
    if (cut) {
        const std::size_t end = text.find(L'\n');
        from = end == std::wstring::npos ? text.size() : end + 1;
    }
    std::vector<std::wstring> lines;
    while (from < text.size()) {
        std::size_t end = text.find(L'\n', from);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(from, end - from);
        // Lines ending in CR LF lose the CR, and blank lines are skipped, so they never count
        // toward count.
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        from = end + 1;
    }
    // Keeps only the newest lines: with count 40 and 50 lines, the first 10 go.
    if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
    return lines;
}

const wchar_t* InstallerExitCodeMeaning(std::int32_t code) {
    switch (code) {
        case 1:
            return L"setup failed to initialize";
        case 2:
            return L"cancelled before the installation started";
        case 3:
            return L"a fatal error while moving to the next step";
        case 4:
            return L"a fatal error during the installation";
        case 5:
            return L"cancelled or aborted during the installation";
        case 6:
            return L"terminated forcefully";
        case 7:
            return L"the preparing stage found that it cannot proceed";
        case 8:
            return L"the preparing stage found that it cannot proceed, and Windows must restart";
        case support::exit_codes::kRestartRequired:
            return L"installed; Windows must restart to complete the installation";
        case support::exit_codes::kRestartInitiated:
            return L"installed; the installer has begun restarting Windows";
        default:
            return L"";
    }
}

PreparedInstallerLog PrepareInstallerLog(InstallerHost& host, platform::Log& log, const std::wstring& commandLine) {
    const auto tooLong = [&](const std::wstring& path) {
        // The switch adds the path plus 8 characters (the space, /LOG=, and two quotes): a
        // 100-character command line with a 30-character path gives 138.
        const std::size_t length = WithInstallerLog(commandLine, path).size();
        if (length <= kMaxCommandLine) return false;
        log.Write(L"The installer runs without /LOG: with its log " + support::QuotedText(path) +
                  L" its command line would be " + std::to_wstring(length) + L" characters, over " +
                  std::to_wstring(kMaxCommandLine));
        return true;
    };
    const std::wstring setupLog = log.Path();
    InstallerLogOpening opening;
    if (setupLog.empty()) {
        opening = host.NewInstallerLog();
        if (!opening.file) {
            log.Write(
                L"The installer runs without /LOG: no new file could be made for its log in the temporary "
                L"folder: " +
                opening.refused);
            // Without a file, the original command line is returned unchanged, so the installer
            // still runs, only without its own log.
            return {nullptr, commandLine};
        }
    } else {
        const std::wstring path = InstallerLogPath(setupLog);
        // Known before the file is made, so that an unused one is not left.
        if (tooLong(path)) return {nullptr, commandLine};
        opening = host.OpenInstallerLog(path);
        if (!opening.file) {
            log.Write(L"The installer runs without /LOG: its log " + support::QuotedText(path) + L" was not taken: " +
                      opening.refused);
            return {nullptr, commandLine};
        }
    }
    const std::wstring path = opening.file->Path();
    // Checked again with the path of the file actually opened; for NewInstallerLog this is the
    // first time the path is known.
    if (tooLong(path)) return {nullptr, commandLine};
    log.Write(L"The installer's log: " + support::QuotedText(path));
    return {std::move(opening.file), WithInstallerLog(commandLine, path)};
}

void CopyInstallerLogTail(InstallerLogFile& file, platform::Log& log) {
    std::string tail;
    try {
        // One byte more than is kept shows whether the file goes on before the tail. A file of
        // 70000 bytes returns 65537, so cut is true and one byte is dropped. A file of exactly
        // 65536 returns 65536, and its first line stays whole.
        tail = file.ReadTail(kInstallerLogTailBytes + 1);
    } catch (...) {
        // A read failure is only logged; it never stops the caller.
        return log.Write(L"The installer's log could not be read: " + support::ErrorText(std::current_exception()));
    }
    const bool cut = tail.size() > kInstallerLogTailBytes;
    if (cut) tail.erase(0, tail.size() - kInstallerLogTailBytes);
    const std::vector<std::wstring> lines = LastLines(tail, cut);
    if (lines.empty()) return log.Write(L"The installer left nothing in its log");
    log.Write(L"The last " + std::to_wstring(lines.size()) + L" lines of the installer's log:");
    for (const std::wstring& line : lines) log.Write(L"Installer: " + support::QuotedText(line));
}

}  // namespace oru::install
