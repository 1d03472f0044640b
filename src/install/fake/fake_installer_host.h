#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "install/installer_file_error.h"
#include "install/installer_host.h"
#include "payload/errors.h"
#include "support/utf8_text.h"

namespace oru::install::fake {

// The system an install writes to, in memory: each act that changes
// something is recorded in log, in the order it happened.
class FakeInstallerHost : public InstallerHost {
public:
    explicit FakeInstallerHost(std::vector<std::wstring>& log) : log_(log) {}

    std::optional<std::wstring> parentFolder = L"C:\\Temp\\";
    std::optional<std::int32_t> exitCode = 0;  // nothing: the installer is not started
    // Not started: the system's error code when Windows refused; nothing when
    // the file was no longer the one written.
    std::optional<std::uint32_t> launchError;
    // What the installer writes to the log its command line names, if any.
    std::string installerLogText;
    // Why the installer's log beside the setup's is not taken, when it is not.
    std::wstring installerLogRefusal;
    // The new file an installer's log gets when the setup's log has none;
    // nothing: none can be made.
    std::optional<std::wstring> temporaryLog = L"C:\\Windows\\Temp\\Oru-Setup-20261214-101500-0000abcd-installer.log";
    // The installers' logs there are, by path, with what they hold.
    std::map<std::wstring, std::string> installerLogs;
    bool failWrite = false;
    // The written installer cannot be run (it was changed after it was written), so the run step throws.
    bool failRun = false;
    bool elevated = true;
    // The folders there are, each with who may change it; a drive's root is always there.
    std::map<std::wstring, FolderAccess> folders;
    // The system's reason for refusing to make any folder, when it does.
    std::string folderRefusal;

    struct File final : ExtractedInstaller {
        File(FakeInstallerHost& h, std::wstring p) : host(h), path(std::move(p)) {}
        ~File() override { host.log_.push_back(L"remove " + path); }
        const std::wstring& Path() const override { return path; }
        InstallerEnd RunAndWait(const std::wstring& commandLine) override {
            if (host.failRun)
                throw InstallerFileError(support::WideToUtf8(path), InstallerFileFault::ChangedAfterWriting);
            host.log_.push_back(L"run " + commandLine + L" (program " + path + L")");
            if (!host.exitCode) return {std::nullopt, host.launchError, host.launchError ? L"Access is denied." : L""};
            // As Inno Setup does: the file its /LOG= names is overwritten.
            const std::wstring logSwitch = L" /LOG=\"";
            if (const auto at = commandLine.find(logSwitch); at != std::wstring::npos) {
                const auto from = at + logSwitch.size();
                const auto named =
                    host.installerLogs.find(commandLine.substr(from, commandLine.find(L'"', from) - from));
                if (named != host.installerLogs.end()) named->second = host.installerLogText;
            }
            return {host.exitCode, std::nullopt, L""};
        }
        FakeInstallerHost& host;
        std::wstring path;
    };
    std::optional<std::wstring> PrivateFolderParent() override { return parentFolder; }
    std::uint64_t UniqueNumber() override { return 0xABCDEF; }
    // What earlier runs left, as the next clearing finds it.
    EarlierRuns earlierRuns;
    EarlierRuns ClearEarlierRuns(const std::wstring&) override {
        for (const std::wstring& folder : earlierRuns.removed) log_.push_back(L"remove " + folder);
        return std::exchange(earlierRuns, {});
    }
    std::unique_ptr<ExtractedInstaller> Extract(const std::wstring& folder, const std::wstring& fileName,
                                                std::span<const std::uint8_t> bytes) override {
        if (failWrite) throw payload::FileCreateError("C:\\Temp\\x\\setup_oru_.exe", "Disk full.");
        log_.push_back(L"write " + folder + L"\\" + fileName + L" " + std::to_wstring(bytes.size()) + L" bytes");
        return std::make_unique<File>(*this, folder + L"\\" + fileName);
    }

    bool Elevated() const override { return elevated; }
    FolderMaking MakeFolder(const std::wstring& folder, const FolderAccess& access) override {
        if (!folderRefusal.empty()) return {FolderMaking::Result::Failed, folderRefusal};
        if (folders.contains(folder)) return {FolderMaking::Result::AlreadyThere, "Already exists."};
        const std::wstring above = folder.substr(0, folder.rfind(L'\\'));
        if (above.size() > 2 && !folders.contains(above)) return {FolderMaking::Result::ParentMissing, "Not found."};
        log_.push_back(L"make folder " + folder);
        folders[folder] = access;
        return {};
    }
    FolderAccess ReadAccess(const std::wstring& path) override { return folders.at(path); }

    // Held while it exists; read through what it holds. Making one is not
    // in the log of acts: the run's command line names it.
    struct Log final : InstallerLogFile {
        Log(FakeInstallerHost& h, std::wstring p) : host(h), path(std::move(p)) {}
        const std::wstring& Path() const override { return path; }
        std::string ReadTail(std::size_t maxBytes) override {
            const std::string& text = host.installerLogs.at(path);
            return text.substr(text.size() > maxBytes ? text.size() - maxBytes : 0);
        }
        FakeInstallerHost& host;
        std::wstring path;
    };
    InstallerLogOpening OpenInstallerLog(const std::wstring& path) override {
        if (!installerLogRefusal.empty()) return {nullptr, installerLogRefusal};
        installerLogs[path].clear();
        return {std::make_unique<Log>(*this, path), L""};
    }
    InstallerLogOpening NewInstallerLog() override {
        if (!temporaryLog) return {nullptr, L"Access is denied."};
        installerLogs[*temporaryLog].clear();
        return {std::make_unique<Log>(*this, *temporaryLog), L""};
    }

private:
    std::vector<std::wstring>& log_;
};

}  // namespace oru::install::fake
