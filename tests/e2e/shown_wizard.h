#pragma once

// The wizard's real form shown in the probe's own process, with services
// that do nothing, for probes that read or measure what it shows. It names
// the longest version an installer's version resource states in numbers
// (three of 65535), so that what fits here fits for any installer.
#include <windows.h>

#include <string>

#include "platform/fake/fake_sound.h"
#include "platform/fake/memory_registry.h"
#include "platform/log.h"
#include "platform/win32/win32_folders.h"
#include "ui/win32/win32_ui.h"
#include "wizard/fake/recording_starter.h"
#include "wizard/frm_pri.h"

namespace e2e {

class ShownWizard {
    struct NoInstall final : oru::wizard::InstallStep {
        bool Ready() const override { return false; }
        void Run(oru::wizard::TFrmPri&) override {}
    };

public:
    ShownWizard() {
        form.FormCreate();
        ui.Show(form, {});
    }

    oru::ui::Screen screen;
    oru::ui::win32::Win32Ui ui{GetModuleHandleW(nullptr), screen, oru::wizard::kApplicationTitle};

private:
    oru::platform::fake::FakeSound sound_;
    oru::wizard::fake::RecordingStarter launcher_;
    oru::platform::fake::MemoryRegistry registry_;
    oru::platform::win32::Win32Folders folders_;
    NoInstall install_;
    oru::platform::NullLog log_;

public:
    oru::wizard::TFrmPri form{{screen, ui, sound_, launcher_, registry_, folders_, ui, install_, log_},
                              L"65535.65535.65535.65535"};
};

// Handles this thread's messages for a while, as the program's loop would.
inline void Pump(int milliseconds) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

}  // namespace e2e
