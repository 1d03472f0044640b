#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// Exceptions raised by the payload code. Their texts are the messages the
// program shows or the tools print, so callers can pass what() on as it is.
namespace oru::payload {

// A source ended before the bytes a reader needed; readers that know where
// say so in the message.
class StreamReadError : public std::runtime_error {
public:
    StreamReadError() : std::runtime_error("Stream read error") {}
    explicit StreamReadError(const std::string& where) : std::runtime_error("Stream read error: " + where) {}
};

// A destination refused bytes (disk full, device error).
class StreamWriteError : public std::runtime_error {
public:
    StreamWriteError() : std::runtime_error("Stream write error") {}
};

// The encoder could not obtain its hash table.
class LzrwError : public std::runtime_error {
public:
    LzrwError() : std::runtime_error("LZRW Error!") {}
};

// Block stream bytes that break the limits of the format.
class MalformedBlockStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Payload record bytes that break the limits of the format, or an item that
// the record cannot represent.
class MalformedRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could not be created or opened; Path() is the file, Reason()
// the system's text, for a window that words the failure in its own language.
class FileError : public std::runtime_error {
public:
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

protected:
    FileError(const std::string& message, std::string path, std::string reason)
        : std::runtime_error(message), path_(std::move(path)), reason_(std::move(reason)) {}

private:
    std::string path_;
    std::string reason_;
};

class FileCreateError : public FileError {
public:
    FileCreateError(const std::string& fullPath, std::string reason)
        : FileError("Cannot create file \"" + fullPath + "\". " + reason, fullPath, reason) {}
};

class FileOpenError : public FileError {
public:
    FileOpenError(const std::string& fullPath, std::string reason)
        : FileError("Cannot open file \"" + fullPath + "\". " + reason, fullPath, reason) {}
};

class ListIndexError : public std::out_of_range {
public:
    explicit ListIndexError(std::int64_t index)
        : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}
};

}  // namespace oru::payload
