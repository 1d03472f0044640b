// Runs registry operations in the order given against HKEY_LOCAL_MACHINE and
// prints one line for each, as "OPERATION ARGUMENTS -> RESULT", for the Wine
// test to compare. Reads go through an accessor with read rights, as the
// setup program reads; creating and writing through one with full rights.
//   registry_probe OPERATION...
//     read-string KEY NAME       -> "TEXT" | error
//     read-bool KEY NAME         -> 1 | 0 | error
//     key-exists KEY             -> yes | no
//     create-key KEY             -> ok | error
//     write-bool KEY NAME 1|0    -> ok | error
#include <cstdio>
#include <string>
#include <vector>

#include "platform/registry_accessor.h"
#include "platform/win32/win32_registry.h"
#include "support/utf8_text.h"

using namespace oru;
using namespace oru::platform;

namespace {

struct Accessors {
    RegistryAccessor reader;
    RegistryAccessor writer;
};

// The arguments after the operation's name.
using Arguments = std::vector<std::wstring>;

struct Operation {
    std::wstring name;
    std::size_t arguments;
    std::string (*run)(Accessors&, const Arguments&);
};

std::string ReadString(Accessors& accessors, const Arguments& arguments) {
    accessors.reader.OpenKey(arguments[0]);
    return '"' + support::WideToUtf8(accessors.reader.ReadString(arguments[1])) + '"';
}

std::string ReadBool(Accessors& accessors, const Arguments& arguments) {
    accessors.reader.OpenKey(arguments[0]);
    return accessors.reader.ReadBool(arguments[1]) ? "1" : "0";
}

std::string KeyExists(Accessors& accessors, const Arguments& arguments) {
    return accessors.reader.KeyExists(arguments[0]) ? "yes" : "no";
}

std::string CreateKey(Accessors& accessors, const Arguments& arguments) {
    accessors.writer.CreateKey(arguments[0]);
    return "ok";
}

std::string WriteBool(Accessors& accessors, const Arguments& arguments) {
    accessors.writer.OpenKey(arguments[0]);
    accessors.writer.WriteBool(arguments[1], arguments[2] == L"1");
    return "ok";
}

const Operation kOperations[] = {
    {L"read-string", 2, ReadString}, {L"read-bool", 2, ReadBool},   {L"key-exists", 1, KeyExists},
    {L"create-key", 1, CreateKey},   {L"write-bool", 3, WriteBool},
};

const Operation* Find(const std::wstring& name) {
    for (const auto& operation : kOperations) {
        if (operation.name == name) return &operation;
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    win32::Win32Registry registry;
    Accessors accessors{{registry, RegistryRights::Read}, {registry, RegistryRights::Full}};
    for (int next = 1; next < argc;) {
        const Operation* operation = Find(argv[next]);
        if (operation == nullptr || argc - next - 1 < static_cast<int>(operation->arguments)) {
            std::fprintf(stderr, "registry_probe: unknown operation or missing arguments at '%s'\n",
                         support::WideToUtf8(argv[next]).c_str());
            return 2;
        }
        const Arguments arguments(argv + next + 1, argv + next + 1 + operation->arguments);
        next += 1 + static_cast<int>(operation->arguments);

        std::string line = support::WideToUtf8(operation->name);
        for (const auto& argument : arguments) line += ' ' + support::WideToUtf8(argument);
        std::string result;
        try {
            result = operation->run(accessors, arguments);
        } catch (const RegistryError&) {
            result = "error";
        }
        std::printf("%s -> %s\n", line.c_str(), result.c_str());
    }
    return 0;
}
