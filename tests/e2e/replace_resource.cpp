// Replaces RCDATA resources of an executable with the bytes of files, in
// the language they have, as a packer writing the program would:
//   replace_resource EXE NAME FILE [NAME FILE]...
// Refuses a name the executable does not have, so that nothing is added
// beside a resource that stays as it was.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The language of the RCDATA resource name in exe; false when there is none.
bool LanguageOf(const wchar_t* exe, const wchar_t* name, WORD& language) {
    HMODULE module = LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return false;
    bool found = false;
    struct Found {
        bool* found;
        WORD* language;
    } result{&found, &language};
    EnumResourceLanguagesW(
        module, RT_RCDATA, name,
        [](HMODULE, LPCWSTR, LPCWSTR, WORD lang, LONG_PTR data) CALLBACK -> BOOL {
            auto* r = reinterpret_cast<Found*>(data);
            *r->found = true;
            *r->language = lang;
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&result));
    FreeLibrary(module);
    return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: replace_resource EXE NAME FILE [NAME FILE]...\n");
        return 2;
    }
    std::vector<WORD> languages;
    for (int i = 2; i < argc; i += 2) {
        WORD language = 0;
        if (!LanguageOf(argv[1], argv[i], language)) {
            std::fprintf(stderr, "replace_resource: %ls has no resource %ls\n", argv[1], argv[i]);
            return 1;
        }
        languages.push_back(language);
    }
    HANDLE update = BeginUpdateResourceW(argv[1], FALSE);
    if (update == nullptr) return 1;
    for (int i = 2; i < argc; i += 2) {
        std::ifstream file(std::filesystem::path(argv[i + 1]), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file || !UpdateResourceW(update, RT_RCDATA, argv[i], languages[static_cast<std::size_t>(i / 2 - 1)],
                                      bytes.data(), static_cast<DWORD>(bytes.size()))) {
            std::fprintf(stderr, "replace_resource: cannot put %ls as %ls\n", argv[i + 1], argv[i]);
            EndUpdateResourceW(update, TRUE);
            return 1;
        }
    }
    return EndUpdateResourceW(update, FALSE) ? 0 : 1;
}
