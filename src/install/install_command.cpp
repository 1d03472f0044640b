#include "install/install_command.h"

#include <cwchar>

namespace oru::install {

std::wstring SetupTypeOption(bool networkAdmin) {
    return networkAdmin ? L"/type=Admin" : L"/type=Servidor";
}

std::wstring InstallCommandLine(const std::wstring& installer, const std::wstring& folder,
                                const std::wstring& typeOption) {
    return installer + L" /dir=\"" + folder + L"\" /silent " + typeOption;
}

std::wstring PrivateFolderPath(const std::wstring& tempFolder, std::uint64_t unique) {
    wchar_t name[32];
    std::swprintf(name, std::size(name), L"oru-setup-%016llx", static_cast<unsigned long long>(unique));
    std::wstring path = tempFolder;
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path + name;
}

}  // namespace oru::install
