/*
 * Dispatches the oru-pack command line: Run looks the first argument up in the Commands table,
 * Parse sorts the rest into positional arguments and options by that command's option map, and the
 * command's run function does the work. Each command reads its input through a ProgressStream and
 * writes its output through WriteOutputFile, which removes a partial output on failure. Failures
 * travel as exceptions up to Run, which prints one error line and returns 1. ReadingInput puts the
 * input's path in front of format errors, and UsageError marks mistakes in the call itself.
 */
#include "oru-pack/commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "oru-pack/file_system.h"
#include "oru-pack/output_file.h"
#include "oru-pack/progress_stream.h"
#include "oru-pack/record_check.h"
#include "payload/block_stream.h"
#include "payload/errors.h"
#include "payload/file_stream.h"
#include "payload/generic_list_item.h"
#include "payload/stream.h"
#include "support/plural.h"
#include "support/quoted_text.h"
#include "support/utf8_text.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;

// A mistake in how the tool was called, as opposed to a failure doing the work.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ToUtf8(const std::wstring& text) {
    return support::WideToUtf8(text);
}

// Argument is the native path string: wide on Windows and narrow elsewhere. Converting it to wide
// and then to UTF-8 gives one text form for comparisons and messages on both platforms.
std::wstring ToWide(const Argument& argument) {
#ifdef _WIN32
    return argument;
#else
    return support::Utf8ToWide(argument);
#endif
}

// The reverse of ToWide, used for option values that Parse cuts out of the UTF-8 form of an
// argument.
Argument ToArgument(const std::string& utf8) {
#ifdef _WIN32
    return support::Utf8ToWide(utf8);
#else
    return utf8;
#endif
}

// Filled by Parse. options holds only names found in the command's table, and a repeated option
// overwrites its earlier value.
struct Invocation {
    std::vector<Argument> positional;
    std::map<std::string, Argument> options;  // option name -> value ("" for switches)
    bool help = false;
};

struct Command {
    const char* usage;
    const char* summary;
    // Parse demands exactly this many positional arguments, neither more nor fewer.
    std::size_t positionalCount;
    std::map<std::string, bool> options;  // option name -> takes a value
    std::function<void(const Invocation&)> run;
};

// The progress line appears only for inputs above kProgressThreshold and only when stderr is a
// terminal, so piped or logged runs print none.
bool ShowProgress(std::int64_t inputSize) {
    return inputSize > kProgressThreshold && StderrIsTerminal();
}

// Writing over its own input would destroy the input before it is read.
void RefuseSameFile(const fs::path& input, const fs::path& output) {
    // Compares the files through links. An output that does not exist yet cannot be stat'ed, so it
    // never matches.
    if (SameFile(input, output)) {
        throw UsageError("the output " + support::PathToUtf8(output) +
                         " is the input file itself; name another output");
    }
}

// What an input says of itself is told with the input's name.
template <typename Work>
void ReadingInput(const fs::path& input, Work work) {
    // Only these three read and format errors are rewrapped with the path in front. Other
    // exceptions, such as the FileCreateError raised for an output, pass through unchanged.
    try {
        work();
    } catch (const payload::StreamReadError& e) {
        throw std::runtime_error(support::PathToUtf8(input) + ": " + e.what());
    } catch (const payload::MalformedBlockStreamError& e) {
        throw std::runtime_error(support::PathToUtf8(input) + ": " + e.what());
    } catch (const payload::MalformedRecordError& e) {
        throw std::runtime_error(support::PathToUtf8(input) + ": " + e.what());
    }
}

void Encode(const Invocation& call) {
    RefuseSameFile(call.positional[0], call.positional[1]);
    payload::FileStream input(call.positional[0], payload::FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, "encoding", size, ShowProgress(size));
    WriteOutputFile(call.positional[1], [&](payload::Stream& out) { payload::WriteBlockStream(source, out, size); });
}

void Decode(const Invocation& call) {
    RefuseSameFile(call.positional[0], call.positional[1]);
    payload::FileStream input(call.positional[0], payload::FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, "decoding", size, ShowProgress(size));
    ReadingInput(call.positional[0], [&] {
        WriteOutputFile(call.positional[1], [&](payload::Stream& out) {
            payload::ReadBlockStream(source, out);
            // ReadBlockStream stops at the stream's end marker, and anything left is trailing
            // data. For example, size 1000 at position 990 reports "10 bytes after its end". The
            // error is thrown inside WriteOutputFile, so the partial output is removed and the
            // target is left as it was.
            if (input.Position() != size) {
                throw payload::MalformedBlockStreamError(
                    "Malformed block stream: " + support::CountOf(size - input.Position(), "byte") + " after its end");
            }
        });
    });
}

// Another tool's output (make-setup's program) placed as oru-pack places its own.
void Place(const Invocation& call) {
    RefuseSameFile(call.positional[0], call.positional[1]);
    payload::FileStream input(call.positional[0], payload::FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, "placing", size, ShowProgress(size));
    WriteOutputFile(
        call.positional[1], [&](payload::Stream& out) { payload::CopyBytes(source, out, size); },
        /*makeMissingFolders=*/true);
}

// Digits only: no sign, no spaces, which the C library would let through.
std::uint16_t ParseIdent(const Argument& value) {
    const std::string text = ToUtf8(ToWide(value));
    // The length limit of 5 keeps stoul within range, and the digit test rejects "+5" and " 5".
    // "70000" passes the digit test but fails the range check, while "00042" gives 42.
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stoul(text) > 65535) {
        throw UsageError("--ident takes a whole number from 0 to 65535, not '" + text + "'");
    }
    return static_cast<std::uint16_t>(std::stoul(text));
}

// A name, not a path: the setup program writes the installer under it.
std::wstring ParseName(const Argument& value) {
    const std::wstring name = ToWide(value);
    // Rejecting '/', '\\' and ':' keeps out folder parts and drive prefixes on either platform.
    // The bare names "." and ".." are refused as well.
    const bool bare =
        !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\:") == std::wstring::npos;
    if (!bare) throw UsageError("--name takes a bare file name without a folder, not '" + ToUtf8(name) + "'");
    return name;
}

// A whole record file in memory, read with a progress line for large ones.
payload::MemoryStream ReadWholeFile(const fs::path& path, const char* activity) {
    payload::FileStream input(path, payload::FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, activity, size, ShowProgress(size));
    payload::MemoryStream bytes;
    // Reserving the size reported before the read avoids regrowing the buffer while the bytes are
    // copied in.
    bytes.Reserve(static_cast<std::size_t>(size));
    payload::CopyBytes(source, bytes, size);
    return bytes;
}

// Reads a whole record file, refusing bytes after the record's end.
void ReadRecordFile(const fs::path& path, const char* activity, payload::TLMDGenericListItem& item) {
    payload::FileStream input(path, payload::FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, activity, size, ShowProgress(size));
    ReadingInput(path, [&] {
        item.ReadRecord(source);
        // Same trailing-bytes check as decode: the record must end exactly where the file ends.
        if (input.Position() != size) {
            throw payload::MalformedRecordError(
                "Malformed payload record: " + support::CountOf(size - input.Position(), "byte") +
                " after the end of the record");
        }
    });
}

// The installer's bytes, stored under a name of the release engineer's choice.
class PackedItem final : public payload::TLMDGenericListItem {
public:
    using payload::TLMDGenericListItem::SetFileName;
};

void Pack(const Invocation& call) {
    const fs::path installer(call.positional[0]);
    RefuseSameFile(installer, call.positional[1]);
    // LoadFromFile empties the item for a missing file; the tool must not pack nothing.
    std::error_code error;
    // The error_code overload never throws, so a missing path and a failed lookup both report
    // false and reach the FileOpenError.
    if (!fs::is_regular_file(installer, error)) {
        throw payload::FileOpenError(support::PathToUtf8(fs::absolute(installer, error)),
                                     "No such file (or not a regular file)");
    }
    const bool stored = call.options.contains("--stored");
    const std::uintmax_t inputSize = fs::file_size(installer, error);
    // Told before the whole file is read into memory for nothing.
    if (stored && !error && inputSize > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) {
        throw payload::MalformedRecordError("A stored payload record holds less than 2 GiB of data; " +
                                            support::PathToUtf8(installer) + " has " +
                                            support::CountOf(static_cast<std::int64_t>(inputSize), "byte"));
    }
    // The options are checked before the input is read.
    const std::uint16_t ident = call.options.contains("--ident") ? ParseIdent(call.options.at("--ident")) : 1;
    // Without --name the item keeps the file name LoadFromFile gave it.
    const std::optional<std::wstring> name =
        call.options.contains("--name") ? std::optional(ParseName(call.options.at("--name"))) : std::nullopt;
    PackedItem item;
    item.LoadFromFile(installer);
    item.SetCompressed(!stored);
    item.SetIdent(ident);
    if (call.options.contains("--description")) item.SetDescription(ToWide(call.options.at("--description")));
    if (name) item.SetFileName(*name);
    // The loaded data's size, not the file size, decides whether the packing progress line is
    // shown.
    const std::int64_t size = item.Data().Size();
    WriteOutputFile(call.positional[1], [&](payload::Stream& out) {
        ProgressStream destination(out, "packing", 0, ShowProgress(size));
        item.WriteRecord(destination);
    });
}

void Info(const Invocation& call) {
    const fs::path path(call.positional[0]);
    const payload::MemoryStream bytes = ReadWholeFile(path, "reading");
    RecordReport report;
    // report is assigned inside the lambda so that format errors from DescribeRecord carry the
    // path.
    ReadingInput(path, [&] { report = DescribeRecord(bytes.Bytes()); });

    char flagText[8];
    std::snprintf(flagText, sizeof flagText, "0x%02X", report.flags);
    char ratio[32] = "n/a";
    // Ratio is record size over decoded size as a percentage. A 300-byte record of 1200 decoded
    // bytes prints "25.00%". It stays "n/a" for empty contents, avoiding a division by zero.
    if (report.decodedSize > 0) {
        std::snprintf(ratio, sizeof ratio, "%.2f%%",
                      100.0 * static_cast<double>(report.recordSize) / static_cast<double>(report.decodedSize));
    }
    std::cout << "flags: " << flagText << '\n'
              << "compressed: " << (report.compressed ? "yes" : "no") << '\n'
              << "description: " << ToUtf8(support::QuotedText(report.description)) << '\n'
              << "ident: " << report.ident << '\n'
              << "file name: " << ToUtf8(support::QuotedText(report.fileName)) << '\n'
              << "record size: " << report.recordSize << '\n'
              << "decoded size: " << report.decodedSize << '\n'
              << "blocks: " << report.blocks.blocks << '\n'
              << "stored blocks: " << report.blocks.storedBlocks << '\n'
              << "ratio: " << ratio << '\n'
              << "stream total: " << (report.streamTotal ? std::to_string(*report.streamTotal) : "n/a") << '\n'
              << "record sha-256: " << payload::ToHex(report.recordSha256) << '\n'
              << "decoded sha-256: " << payload::ToHex(report.decodedSha256) << '\n';
}

void Verify(const Invocation& call) {
    const fs::path path(call.positional[0]);
    const payload::MemoryStream bytes = ReadWholeFile(path, "verifying");
    const RecordVerdict verdict = VerifyRecord(bytes.Bytes());
    // Warnings go to stderr but never change the exit code. Only a non-empty problem makes the
    // command fail with exit code 1.
    for (const std::string& warning : verdict.warnings) {
        std::cerr << "oru-pack: warning: " << support::PathToUtf8(path) << ": " << warning << '\n';
    }
    if (!verdict.problem.empty()) throw std::runtime_error(support::PathToUtf8(path) + ": " + verdict.problem);
    std::cout << support::PathToUtf8(path) << ": sound\n";
}

void Unpack(const Invocation& call) {
    RefuseSameFile(call.positional[0], call.positional[1]);
    payload::TLMDGenericListItem item;
    ReadRecordFile(call.positional[0], "unpacking", item);
    WriteOutputFile(call.positional[1], [&](payload::Stream& out) {
        // The record was read and checked in full by ReadRecordFile before the output is opened,
        // so a bad record leaves no output behind.
        const auto bytes = item.Data().Bytes();
        out.Write(bytes.data(), bytes.size());
    });
}

const std::map<std::string, Command>& Commands() {
    // Built once, on the first call. The map keeps commands sorted by name, and PrintToolHelp
    // lists them in that order.
    static const std::map<std::string, Command> commands = {
        {"encode", {"oru-pack encode IN OUT", "Write IN's bytes to OUT as a block stream.", 2, {}, Encode}},
        {"decode",
         {"oru-pack decode IN OUT", "Decode the block stream in IN and write its bytes to OUT.", 2, {}, Decode}},
        {"place",
         {"oru-pack place IN OUT",
          "Write IN's bytes to OUT as every output is written (see 'oru-pack --help'), making the\n"
          "missing folders on the way; for tools whose output is made elsewhere, such as\n"
          "scripts/make-setup.",
          2,
          {},
          Place}},
        {"pack",
         {"oru-pack pack INSTALLER RECORD [--stored] [--ident N] [--description TEXT] [--name NAME]",
          "Write a payload record of INSTALLER to RECORD: compressed, identifier 1, no description\n"
          "and INSTALLER's own file name unless the options say otherwise.\n"
          "  --stored            keep the bytes as they are instead of compressing them\n"
          "  --ident N           identifier from 0 to 65535 (default 1)\n"
          "  --description TEXT  description, at most 255 bytes in the ANSI code page\n"
          "  --name NAME         bare file name to record instead of INSTALLER's\n"
          "Options that take a value also take it as --option=VALUE.",
          2,
          {{"--stored", false}, {"--ident", true}, {"--description", true}, {"--name", true}},
          Pack}},
        {"info",
         {"oru-pack info RECORD",
          "Print the fields of the payload record in RECORD, its SHA-256, and the size and SHA-256 of\n"
          "the installer it carries (to compare with the installer that was packed), and its block\n"
          "statistics.",
          1,
          {},
          Info}},
        {"verify",
         {"oru-pack verify RECORD",
          "Decode everything in RECORD, check every rule of the format, and check that writing what it\n"
          "holds gives the same bytes again. Warns when a name ending in .exe holds no Windows program.\n"
          "Exit code 0 when the record is sound, else 1 with the reason.",
          1,
          {},
          Verify}},
        {"unpack",
         {"oru-pack unpack RECORD OUT",
          "Write the bytes carried by the payload record in RECORD to OUT.",
          2,
          {},
          Unpack}},
    };
    return commands;
}

void PrintVersion() {
    std::cout << "oru-pack " << ORU_PACK_VERSION << '\n';
}

void PrintToolHelp() {
    std::cout << "oru-pack: make, inspect and unpack the Oru setup program's payload records and block streams.\n\n"
                 "Usage:\n";
    for (const auto& [name, command] : Commands()) std::cout << "  " << command.usage << '\n';
    std::cout << "  oru-pack --version\n"
                 "\nRun 'oru-pack COMMAND --help' for a command's details. A plain output file is written\n"
                 "beside its target and renamed into place only when complete; devices and pipes are\n"
                 "written to directly, links written through, and an output that is the input refused.\n"
                 "On Linux what another user could have planted or could swap on the way is refused:\n"
                 "their links, pipes, devices and folders in sticky folders others may write to, and\n"
                 "folders others may write to that are not sticky.\n";
}

Invocation Parse(const Command& command, const std::vector<Argument>& arguments) {
    Invocation call;
    // Starts at 1 because arguments[0] is the command name that Run already matched.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string argument = ToUtf8(ToWide(arguments[i]));
        // Returns at once, before the positional count is checked, so "oru-pack pack --help" works
        // without any file names.
        if (argument == "--help" || argument == "-h") {
            call.help = true;
            return call;
        }
        // A bare "--" is too short to count as an option and becomes a positional argument.
        if (argument.size() > 2 && argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            // With no '=', equals is npos and substr takes the whole argument as the name.
            const std::string name = argument.substr(0, equals);
            const auto option = command.options.find(name);
            if (option == command.options.end()) throw UsageError("unknown option " + name);
            if (!option->second) {
                if (equals != std::string::npos) throw UsageError(name + " takes no value");
                call.options[name] = Argument();
            } else if (equals != std::string::npos) {
                call.options[name] = ToArgument(argument.substr(equals + 1));
            } else if (i + 1 < arguments.size()) {
                call.options[name] = arguments[++i];
            } else {
                throw UsageError(name + " needs a value");
            }
        } else {
            call.positional.push_back(arguments[i]);
        }
    }
    // Reports the usage line for a wrong positional count, in either direction.
    if (call.positional.size() != command.positionalCount) throw UsageError("usage: " + std::string(command.usage));
    return call;
}

}  // namespace

int Run(const std::vector<Argument>& arguments) {
    // Installed before any command can create a partial output file.
    RemovePartialFileOnInterrupt();
    try {
        if (arguments.empty()) throw UsageError("no command given; run 'oru-pack --help'");
        const std::string name = ToUtf8(ToWide(arguments[0]));
        // The tool's help takes three forms, checked before the command table is searched, so no
        // command may use these names.
        if (name == "--help" || name == "-h" || name == "help") {
            PrintToolHelp();
            return 0;
        }
        if (name == "--version") {
            PrintVersion();
            return 0;
        }
        const auto command = Commands().find(name);
        if (command == Commands().end()) throw UsageError("unknown command '" + name + "'; run 'oru-pack --help'");
        const Invocation call = Parse(command->second, arguments);
        if (call.help) {
            std::cout << "Usage: " << command->second.usage << "\n\n" << command->second.summary << '\n';
            return 0;
        }
        command->second.run(call);
        std::cout.flush();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "oru-pack: error: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace oru::pack
