#include "app/payload_check.h"

#include <exception>
#include <string>

#include "payload/utf8_text.h"
#include "support/exit_codes.h"

namespace oru::app {
namespace {

std::wstring Reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Utf8ToWide(e.what());
    } catch (...) {
        return {};
    }
}

}  // namespace

void CheckInstallerInBackground(install::BackgroundRunner& runner, InstallerLoader load, wizard::TFrmPri& form,
                                install::RunState& state) {
    auto installer = std::make_shared<std::unique_ptr<TLMDGenericListItem>>();
    runner.Run([installer, load = std::move(load)] { *installer = load(); },
               [installer, &form, &state](std::exception_ptr error) {
                   if (!error) {
                       form.genList.Add(std::move(*installer));
                       return;
                   }
                   form.Services().messages.ShowMessage(std::wstring(kDamagedProgramMessage) + L"\n\n(" +
                                                        Reason(error) + L")");
                   state.ExitCode = exit_codes::kDamagedProgram;
                   form.Close();
               });
}

}  // namespace oru::app
