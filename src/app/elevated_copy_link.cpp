/*
 * Carries the messages between the elevated copy and the process that started it. Each message is
 * one letter of kind followed by its body: "L" and a log line, or "S", a digit for the program's
 * kind, and a folder. On the copy's side, RelayedLog and RelayedProductStarter send them, and the
 * starter falls back to another when Send fails. On the other side, ElevatedCopyMessages::Handle
 * writes relayed lines to the log and starts the product at most once per handler through the
 * starter it holds. UserProductStarter launches the product with the user's rights and logs the
 * outcome.
 */
#include "app/elevated_copy_link.h"

#include "app/command_line.h"
#include "install/destination_folder.h"
#include "support/quoted_text.h"

namespace oru::app {
namespace {

constexpr wchar_t kLogLine = L'L';
constexpr wchar_t kStartProduct = L'S';

wchar_t KindCode(wizard::ProgramKind kind) {
    // Every kind other than Server is coded "2", which Handle reads back as Admin.
    return kind == wizard::ProgramKind::Server ? L'1' : L'2';
}

std::wstring Described(wizard::ProgramKind kind, const std::wstring& folder) {
    const std::wstring parameters = wizard::ProgramParameters(kind);
    return support::QuotedText(wizard::ProgramPath(folder, kind)) + (parameters.empty() ? L"" : L" " + parameters);
}

// Whom the shell window belongs to, as the rule found.
std::wstring ShellRefusalText(platform::ShellRefusal refusal) {
    switch (refusal) {
        case platform::ShellRefusal::ThisProcess:
            return L"this setup process";
        case platform::ShellRefusal::AnotherSetupCopy:
            return L"another copy of the setup program";
        case platform::ShellRefusal::ElevatedToken:
            return L"a process with an elevated token";
        case platform::ShellRefusal::IntegrityAboveMedium:
            return L"a process above medium integrity";
    }
    return L"an unknown process";
}

}  // namespace

std::wstring LogLineMessage(std::wstring_view line) {
    const auto marker = [](std::size_t cut) { return L"\u2026 [cut, " + std::to_wstring(cut) + L" characters]"; };
    // One character of the message goes to the kind letter.
    const std::size_t room = platform::kLongestChannelMessage - 1;
    if (line.size() <= room) return kLogLine + std::wstring(line);
    // Room for the marker with the most digits its count can have.
    std::size_t kept = room - marker(line.size()).size();
    // Not between the halves of a character.
    if (line[kept - 1] >= 0xD800 && line[kept - 1] <= 0xDBFF) --kept;
    return kLogLine + std::wstring(line.substr(0, kept)) + marker(line.size() - kept);
}

std::wstring StartProductMessage(wizard::ProgramKind kind, std::wstring_view folder) {
    // No separator between the kind digit and the folder: Handle reads the first character after
    // "S" as the kind and the rest as the folder.
    return std::wstring{kStartProduct, KindCode(kind)} + std::wstring(folder);
}

// Each outcome is only logged; the caller learns nothing of it.
void UserProductStarter::Start(wizard::ProgramKind kind, const std::wstring& folder) {
    const std::wstring what = Described(kind, folder);
    const platform::UserLaunch launch =
        launcher_.StartAsUser(wizard::ProgramPath(folder, kind), wizard::ProgramParameters(kind));
    switch (launch.outcome) {
        case platform::UserLaunch::Outcome::Started:
            log_.Write(L"Started the product for the user: " + what);
            return;
        case platform::UserLaunch::Outcome::NoDesktopShell:
            log_.Write(L"Did not start the product: no desktop shell to take the user's rights from: " + what);
            return;
        case platform::UserLaunch::Outcome::ShellNotLimited:
            log_.Write(L"Did not start the product: the desktop shell window belongs to " +
                       ShellRefusalText(launch.refusal) + L", not to the user's shell with limited rights: " + what);
            return;
        case platform::UserLaunch::Outcome::Failed:
            log_.Write(L"Could not start the product: " + what);
            return;
    }
}

void ElevatedCopyMessages::Handle(unsigned long copyId, std::wstring_view message) {
    if (message.empty()) return;
    // The kind letter is dropped, and the body is everything after it.
    const std::wstring_view body = message.substr(1);
    if (message.front() == kLogLine) {
        log_.WriteRelayed(copyId, std::wstring(body));
        return;
    }
    // An "S" with no kind digit, or a digit other than 1 or 2, falls through to the ignored
    // message below.
    if (message.front() == kStartProduct && !body.empty() && (body.front() == L'1' || body.front() == L'2')) {
        const auto kind = body.front() == L'1' ? wizard::ProgramKind::Server : wizard::ProgramKind::Admin;
        const std::wstring folder(body.substr(1));
        if (started_) {
            log_.Write(L"Refused a second start of the product from the elevated copy: " + support::QuotedText(folder));
            return;
        }
        // The folder comes from another process and is checked again here before the product is
        // launched from it.
        if (install::CheckFolder(folder) != install::FolderFault::None || !IsWholePath(folder)) {
            log_.Write(L"Refused to start the product in a folder that is no whole path: " +
                       support::QuotedText(folder));
            return;
        }
        // Set before the start, so even a failed launch blocks any later request.
        started_ = true;
        starter_.Start(kind, folder);
        return;
    }
    log_.Write(L"Ignored a message from the elevated copy: " + support::QuotedText(message));
}

void RelayedLog::Write(const std::wstring& line) {
    channel_.Send(LogLineMessage(line));
}

void RelayedProductStarter::Start(wizard::ProgramKind kind, const std::wstring& folder) {
    // Logged here only when the message was sent. A failed send falls back to starting the product
    // from this process.
    if (channel_.Send(StartProductMessage(kind, folder))) {
        log_.Write(L"Asked the copy that started this one to start the product: " + Described(kind, folder));
        return;
    }
    otherwise_.Start(kind, folder);
}

}  // namespace oru::app
