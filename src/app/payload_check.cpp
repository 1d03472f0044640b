/*
 * Loads the carried installer off the UI thread and hands the result to the wizard form. Both
 * callbacks share one heap slot. A sound item moves into the form's list. A damaged one is logged,
 * shown to the user, and sets the damaged-program exit code before the form closes.
 */
#include "app/payload_check.h"

#include <string>

#include "support/error_text.h"
#include "support/exit_codes.h"

namespace oru::app {

void LogInstallerCheck(platform::Log& log, const TLMDGenericListItem* installer, const std::exception_ptr& error) {
    if (error) {
        log.Write(L"The carried installer is damaged: " + ErrorText(error));
    } else {
        // installer is dereferenced only when there is no error; if the load threw, the slot may
        // still be empty.
        log.Write(L"The carried installer is sound: " + std::to_wstring(installer->Data().Bytes().size()) + L" bytes");
    }
}

void CheckInstallerInBackground(install::BackgroundRunner& runner, InstallerLoader load, wizard::TFrmPri& form,
                                install::RunState& state) {
    // A shared_ptr keeps the slot alive between the load and the completion callback, which may
    // run at different times.
    auto installer = std::make_shared<std::unique_ptr<TLMDGenericListItem>>();
    runner.Run([installer, load = std::move(load)] { *installer = load(); },
               [installer, &form, &state](std::exception_ptr error) {
                   LogInstallerCheck(form.Services().log, installer->get(), error);
                   if (!error) {
                       form.genList.Add(std::move(*installer));
                       return;
                   }
                   form.Services().messages.ShowMessage(std::wstring(kDamagedProgramMessage) + L"\n\n(" +
                                                        ErrorText(error) + L")");
                   state.ExitCode = exit_codes::kDamagedProgram;
                   form.Close();
               });
}

}  // namespace oru::app
