#pragma once

#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/starter_channel.h"
#include "platform/user_launch.h"
#include "wizard/wizard_services.h"

// The elevated copy and the copy without rights that started it, over one
// channel that only that copy's own elevated child can use. The messages say
// as little as they can: a log line, or which product program of which folder
// to start. The starter runs nothing else on the elevated copy's word: not a
// path, not a parameter of its choosing.
namespace oru::app {

// A line too long for the channel is cut, with a marker that says how much
// went: a long command line is not kept out of the log whole.
std::wstring LogLineMessage(std::wstring_view line);
std::wstring StartProductMessage(wizard::ProgramKind kind, std::wstring_view folder);

// Starts the product through a UserLauncher and tells the log.
class UserProductStarter final : public wizard::ProductStarter {
public:
    UserProductStarter(platform::UserLauncher& launcher, platform::Log& log) : launcher_(launcher), log_(log) {}
    void Start(wizard::ProgramKind kind, const std::wstring& folder) override;

private:
    platform::UserLauncher& launcher_;
    platform::Log& log_;
};

// The starter's side: what one message from its elevated copy does. A start
// is done once at most, and only for a whole folder path; anything else is
// logged and ignored.
class ElevatedCopyMessages {
public:
    ElevatedCopyMessages(platform::Log& log, wizard::ProductStarter& starter) : log_(log), starter_(starter) {}
    void Handle(unsigned long copyId, std::wstring_view message);

private:
    platform::Log& log_;
    wizard::ProductStarter& starter_;
    bool started_ = false;
};

// The elevated copy's log: its lines go to the copy that started it, which
// writes them to the file its own caller named.
class RelayedLog final : public platform::Log {
public:
    explicit RelayedLog(platform::StarterChannel& channel) : channel_(channel) {}
    void Write(const std::wstring& line) override;

private:
    platform::StarterChannel& channel_;
};

// The elevated copy's product start: asks the copy that started it, which
// runs with the user's own rights; when the request cannot be sent, starts
// it itself with the desktop user's rights.
class RelayedProductStarter final : public wizard::ProductStarter {
public:
    RelayedProductStarter(platform::StarterChannel& channel, wizard::ProductStarter& otherwise, platform::Log& log)
        : channel_(channel), otherwise_(otherwise), log_(log) {}
    void Start(wizard::ProgramKind kind, const std::wstring& folder) override;

private:
    platform::StarterChannel& channel_;
    wizard::ProductStarter& otherwise_;
    platform::Log& log_;
};

}  // namespace oru::app
