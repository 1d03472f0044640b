#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/memory_folders.h"
#include "platform/fake/memory_registry.h"
#include "recording_log.h"
#include "wizard/frm_pri.h"

// The wizard's services as fakes that record what the user would perceive.
namespace oru::wizard::test {

// What the user perceived, in order.
inline std::vector<std::string> events;

class FakeMessages final : public ui::MessageBoxes {
public:
    void ShowMessage(const std::wstring& text) override {
        shown.push_back(text);
        events.push_back("message");
    }
    std::vector<std::wstring> shown;
};

class FakeSound final : public platform::Sound {
public:
    void DefaultBeep() override {
        ++beeps;
        events.push_back("beep");
    }
    int beeps = 0;
};

// Records the program and parameters each start would give.
class FakeLauncher final : public ProductStarter {
public:
    void Start(ProgramKind kind, const std::wstring& folder) override {
        launches.emplace_back(ProgramPath(folder, kind), ProgramParameters(kind));
    }
    std::vector<std::pair<std::wstring, std::wstring>> launches;
};

// A modal form, headless: once "shown" (its OnShow run), the test acts on it
// as the user would; a form the test leaves open is closed as by its close box.
class FakeDialogs final : public ui::ModalDialogs {
public:
    int ShowModal(ui::Form& form) override {
        ++shown;
        if (form.OnShow) form.OnShow();
        if (act) act(form);
        if (!form.Closed()) form.Close();
        return form.ModalResult();
    }
    std::function<void(ui::Form&)> act;
    int shown = 0;
};

// Goes straight to the finished page, as the install step does after a
// successful installer run.
class CountingInstallStep final : public InstallStep {
public:
    void Run(TFrmPri& form) override {
        ++runs;
        form.Timer2.SetEnabled(false);
        form.Services().screen.SetCursor(ui::Cursor::Default);
        form.SetCursor(ui::Cursor::Default);
        form.Paginas.SetEnabled(true);
        form.btnAvancar.SetEnabled(true);
        form.Paginas.SetActivePageIndex(3);
        form.btnCancelar.SetEnabled(false);
    }
    int runs = 0;
};

struct FakeServices {
    explicit FakeServices(bool elevated = true) : registry(elevated) {}
    WizardServices Services() { return {screen, messages, sound, launcher, registry, folders, dialogs, installStep, log};
    }

    ui::Screen screen;
    FakeMessages messages;
    FakeSound sound;
    FakeLauncher launcher;
    platform::fake::MemoryRegistry registry;
    platform::fake::MemoryFolders folders;
    FakeDialogs dialogs;
    CountingInstallStep installStep;
    oru::test::RecordingLog log;
};

}  // namespace oru::wizard::test
