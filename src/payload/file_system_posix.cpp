/*
 * Gives the system's failure texts and the replacing move on POSIX; the texts come from the
 * standard generic error category.
 */
#include <system_error>

#include "payload/errors.h"
#include "payload/file_system.h"

namespace oru {

std::string LastOpenErrorText(int errnoValue) {
    return std::generic_category().message(errnoValue);
}

void MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   const std::string& toForMessage) {
    std::error_code error;
    // rename replaces an existing file in one step; a failure becomes FileCreateError under the
    // caller's message path.
    std::filesystem::rename(from, to, error);
    if (error) throw FileCreateError(toForMessage, error.message());
}

}  // namespace oru
