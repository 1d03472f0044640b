#pragma once

#include <windows.h>

#include <memory>
#include <stdexcept>

#include "payload/generic_list_item.h"

namespace oru::app {

// The product installer the program carries, decoded from its payload
// record once the record's checksum matched, and returned once the decoded
// bytes matched the installer's own checksum: a record consistently rebuilt
// around a fault (a lost block) passes the first and fails the second.
// Throws std::exception, with a reason in Portuguese (UTF-8), when it is
// missing or damaged.
std::unique_ptr<payload::TLMDGenericListItem> EmbeddedInstaller(HINSTANCE instance);

}  // namespace oru::app
