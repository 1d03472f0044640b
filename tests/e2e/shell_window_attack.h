#pragma once

#include <string>

namespace e2e {

// Another process makes the elevated wizard's own window the desktop's shell
// window, whose owner's token the wizard would start the product with; then
// the wizard is finished with "Abrir o Oru!" checked. Its log goes to folder.
void RunShellWindowAttack(const std::wstring& exe, const std::wstring& folder);

}  // namespace e2e
