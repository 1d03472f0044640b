#pragma once

#include <string>

#include "install/installer_host.h"

namespace oru::install::win32 {

// Removes the private folders that runs ended part-way left in parent, but
// only those provably this program's: its naming, a real folder and not a
// link, owned by the administrators, held by no running setup, and with no
// installer running from it. Inside them only plain files go; no link is
// ever followed. An installer still running from such a folder, whoever
// owns it, is named instead: it may still be installing.
EarlierRuns RemoveEarlierRuns(const std::wstring& parent);

}  // namespace oru::install::win32
