#pragma once

#include <string>

namespace oru::install::win32 {

// Removes the private folders that runs ended part-way left in parent, but
// only those provably this program's: its naming, a real folder and not a
// link, owned by the administrators, held by no running setup. Inside them
// only plain files go; no link is ever followed.
void RemoveEarlierRuns(const std::wstring& parent);

}  // namespace oru::install::win32
