#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "install/background_runner.h"
#include "install/run_state.h"
#include "payload/generic_list_item.h"
#include "platform/log.h"
#include "wizard/frm_pri.h"

namespace oru::app {

inline constexpr const wchar_t* kDamagedProgramMessage =
    L"O programa de instalação está danificado e não pode continuar. Baixe-o novamente.";

// Verifies and decodes the carried installer; throws std::exception with a
// reason in Portuguese (UTF-8) when it is damaged.
using InstallerLoader = std::function<std::unique_ptr<TLMDGenericListItem>()>;

// Writes the check's outcome: the installer's size, or why it is damaged.
void LogInstallerCheck(platform::Log& log, const TLMDGenericListItem* installer, const std::exception_ptr& error);

// Checks the carried installer in the background while the wizard shows, so
// that the window appears at once. A sound one becomes the form's item 0,
// which the install step waits for. A damaged one is reported over the
// wizard, which then closes with the damaged-program exit code, before the
// step could stop or write anything.
void CheckInstallerInBackground(install::BackgroundRunner& runner, InstallerLoader load, wizard::TFrmPri& form,
                                install::RunState& state);

}  // namespace oru::app
