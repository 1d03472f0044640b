/*
 * Reports an open failure with the C library's message for errno.
 */
#include "support/file_error_text.h"

#include <system_error>

namespace oru::support {

std::string LastOpenErrorText(int errnoValue) {
    return std::generic_category().message(errnoValue);
}

}  // namespace oru::support
