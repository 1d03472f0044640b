#include "commands.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "payload/block_stream.h"
#include "payload/errors.h"
#include "payload/file_stream.h"
#include "payload/generic_list_item.h"
#include "payload/stream.h"
#include "payload/utf8_text.h"
#include "progress_stream.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;

// A mistake in how the tool was called, as opposed to a failure doing the work.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ToUtf8(const std::wstring& text) {
    return WideToUtf8(text);
}

std::wstring ToWide(const Argument& argument) {
#ifdef _WIN32
    return argument;
#else
    return Utf8ToWide(argument);
#endif
}

struct Invocation {
    std::vector<Argument> positional;
    std::map<std::string, Argument> options;  // option name -> value ("" for switches)
    bool help = false;
};

struct Command {
    const char* usage;
    const char* summary;
    std::size_t positionalCount;
    std::map<std::string, bool> options;  // option name -> takes a value
    std::function<void(const Invocation&)> run;
};

bool ShowProgress(std::int64_t inputSize) {
    return inputSize > kProgressThreshold && StderrIsTerminal();
}

void Encode(const Invocation& call) {
    FileStream input(call.positional[0], FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, "encoding", size, ShowProgress(size));
    WriteFileAtomically(call.positional[1], [&](Stream& out) { WriteBlockStream(source, out, size); });
}

void Decode(const Invocation& call) {
    FileStream input(call.positional[0], FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, "decoding", size, ShowProgress(size));
    WriteFileAtomically(call.positional[1], [&](Stream& out) {
        ReadBlockStream(source, out);
        if (input.Position() != size) {
            throw MalformedBlockStreamError("Input has " + std::to_string(size - input.Position()) +
                                            " bytes after the end of its block stream");
        }
    });
}

std::uint16_t ParseIdent(const Argument& value) {
    const std::string text = ToUtf8(ToWide(value));
    std::size_t used = 0;
    unsigned long number = 0;
    try {
        number = std::stoul(text, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || text[0] == '-' || number > 65535) {
        throw UsageError("--ident takes a whole number from 0 to 65535, not '" + text + "'");
    }
    return static_cast<std::uint16_t>(number);
}

// Reads a whole record file, refusing bytes after the record's end.
void ReadRecordFile(const fs::path& path, const char* activity, TLMDGenericListItem& item) {
    FileStream input(path, FileStream::Mode::OpenRead);
    const std::int64_t size = input.Size();
    ProgressStream source(input, activity, size, ShowProgress(size));
    item.ReadRecord(source);
    if (input.Position() != size) {
        throw MalformedRecordError("Record file has " + std::to_string(size - input.Position()) +
                                   " bytes after the end of the record");
    }
}

// The installer's bytes, stored under a name of the release engineer's choice.
class PackedItem final : public TLMDGenericListItem {
public:
    using TLMDGenericListItem::SetFileName;
};

void Pack(const Invocation& call) {
    const fs::path installer(call.positional[0]);
    // LoadFromFile empties the item for a missing file; the tool must not pack nothing.
    std::error_code error;
    if (!fs::is_regular_file(installer, error)) {
        throw FileOpenError(PathToUtf8(fs::absolute(installer, error)), "No such file (or not a regular file)");
    }
    PackedItem item;
    item.LoadFromFile(installer);
    item.SetCompressed(!call.options.contains("--stored"));
    item.SetIdent(call.options.contains("--ident") ? ParseIdent(call.options.at("--ident")) : 1);
    if (call.options.contains("--description")) item.SetDescription(ToWide(call.options.at("--description")));
    if (call.options.contains("--name")) item.SetFileName(ToWide(call.options.at("--name")));
    const std::int64_t size = item.Data().Size();
    WriteFileAtomically(call.positional[1], [&](Stream& out) {
        ProgressStream destination(out, "packing", 0, ShowProgress(size));
        item.WriteRecord(destination);
    });
}

// Counts what goes through and keeps nothing.
class DiscardStream final : public Stream {
public:
    std::size_t Read(void*, std::size_t) override { return 0; }
    void Write(const void*, std::size_t count) override { size_ += static_cast<std::int64_t>(count); }
    std::int64_t Position() const override { return size_; }
    void Seek(std::int64_t position) override { size_ = position; }
    std::int64_t Size() const override { return size_; }

private:
    std::int64_t size_ = 0;
};

// Exposes the header reader, to find where an item's data begin.
class RecordHeaderReader final : public TLMDListItem {
public:
    using TLMDListItem::ReadRecordHeader;
};

void Info(const Invocation& call) {
    const fs::path path(call.positional[0]);
    TLMDGenericListItem item;
    ReadRecordFile(path, "reading", item);

    FileStream input(path, FileStream::Mode::OpenRead);
    const std::int64_t recordSize = input.Size();
    RecordHeaderReader header;
    const std::uint8_t flags = header.ReadRecordHeader(input);
    BlockStreamSummary blocks;
    if ((flags & kItemHasData) != 0 && (flags & kItemCompressed) != 0) {
        DiscardStream decoded;
        blocks = ReadBlockStream(input, decoded);
    }

    char flagText[8];
    std::snprintf(flagText, sizeof flagText, "0x%02X", flags);
    const std::int64_t decodedSize = item.Data().Size();
    char ratio[32] = "n/a";
    if (decodedSize > 0) {
        std::snprintf(ratio, sizeof ratio, "%.2f%%",
                      100.0 * static_cast<double>(recordSize) / static_cast<double>(decodedSize));
    }
    std::cout << "flags: " << flagText << '\n'
              << "compressed: " << (item.Compressed() ? "yes" : "no") << '\n'
              << "description: " << ToUtf8(item.Description()) << '\n'
              << "ident: " << item.Ident() << '\n'
              << "file name: " << ToUtf8(item.FileName()) << '\n'
              << "record size: " << recordSize << '\n'
              << "decoded size: " << decodedSize << '\n'
              << "blocks: " << blocks.blocks << '\n'
              << "stored blocks: " << blocks.storedBlocks << '\n'
              << "ratio: " << ratio << '\n';
}

void Unpack(const Invocation& call) {
    TLMDGenericListItem item;
    ReadRecordFile(call.positional[0], "unpacking", item);
    item.SaveToFile(call.positional[1]);
}

const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"encode", {"oru-pack encode IN OUT", "Write IN's bytes to OUT as a block stream.", 2, {}, Encode}},
        {"decode",
         {"oru-pack decode IN OUT", "Decode the block stream in IN and write its bytes to OUT.", 2, {}, Decode}},
        {"pack",
         {"oru-pack pack INSTALLER RECORD [--stored] [--ident N] [--description TEXT] [--name NAME]",
          "Write a payload record of INSTALLER to RECORD: compressed, identifier 1, no description\n"
          "and INSTALLER's own file name unless the options say otherwise.\n"
          "  --stored            keep the bytes as they are instead of compressing them\n"
          "  --ident N           identifier from 0 to 65535 (default 1)\n"
          "  --description TEXT  description, at most 255 bytes in the ANSI code page\n"
          "  --name NAME         file name to record instead of INSTALLER's",
          2,
          {{"--stored", false}, {"--ident", true}, {"--description", true}, {"--name", true}},
          Pack}},
        {"info",
         {"oru-pack info RECORD",
          "Print the fields and block statistics of the payload record in RECORD.",
          1,
          {},
          Info}},
        {"unpack",
         {"oru-pack unpack RECORD OUT",
          "Write the bytes carried by the payload record in RECORD to OUT.",
          2,
          {},
          Unpack}},
    };
    return commands;
}

void PrintToolHelp() {
    std::cout << "oru-pack: make, inspect and unpack the Oru setup program's payload records and block streams.\n\n"
                 "Usage:\n";
    for (const auto& [name, command] : Commands()) std::cout << "  " << command.usage << '\n';
    std::cout << "\nRun 'oru-pack COMMAND --help' for a command's details. Outputs are written beside\n"
                 "their target and renamed into place only when complete.\n";
}

Invocation Parse(const Command& command, const std::vector<Argument>& arguments) {
    Invocation call;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string argument = ToUtf8(ToWide(arguments[i]));
        if (argument == "--help" || argument == "-h") {
            call.help = true;
            return call;
        }
        if (argument.size() > 2 && argument.starts_with("--")) {
            const auto option = command.options.find(argument);
            if (option == command.options.end()) throw UsageError("unknown option " + argument);
            if (!option->second) {
                call.options[argument] = Argument();
            } else if (i + 1 < arguments.size()) {
                call.options[argument] = arguments[++i];
            } else {
                throw UsageError(argument + " needs a value");
            }
        } else {
            call.positional.push_back(arguments[i]);
        }
    }
    if (call.positional.size() != command.positionalCount) throw UsageError("usage: " + std::string(command.usage));
    return call;
}

}  // namespace

int Run(const std::vector<Argument>& arguments) {
    try {
        if (arguments.empty()) throw UsageError("no command given; run 'oru-pack --help'");
        const std::string name = ToUtf8(ToWide(arguments[0]));
        if (name == "--help" || name == "-h" || name == "help") {
            PrintToolHelp();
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
