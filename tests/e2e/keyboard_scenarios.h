#pragma once

#include <string>

namespace e2e {

// Fresh copies of the wizard driven by the keyboard alone (the system's own
// key input, no mouse): an installation through every page to "Concluir",
// and "Cancelar" reached and pressed by keys.
void RunKeyboardScenarios(const std::wstring& exe, const std::wstring& shots);

}  // namespace e2e
