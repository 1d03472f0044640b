#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "install_world.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/memory_folders.h"
#include "platform/fake/memory_registry.h"
#include "platform/fake/recording_log.h"
#include "test_runner.h"
#include "wizard/frm_pri.h"
#include "wizard/install_step.h"

// The wizard's services as fakes that record what the user would perceive.
namespace oru::wizard::test {

class FakeMessages final : public ui::MessageBoxes {
public:
    explicit FakeMessages(std::vector<std::string>& events) : events_(events) {}
    void ShowMessage(const std::wstring& text) override {
        shown.push_back(text);
        events_.push_back("message");
    }
    std::vector<std::wstring> shown;

private:
    std::vector<std::string>& events_;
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

// The wizard's own install step, counted.
class CountingInstallStep final : public InstallStep {
public:
    explicit CountingInstallStep(InstallStep& step) : step_(step) {}
    bool Ready() const override { return step_.Ready(); }
    void Run(TFrmPri& form) override {
        ++runs;
        step_.Run(form);
    }
    int runs = 0;

private:
    InstallStep& step_;
};

struct FakeServices {
    explicit FakeServices(bool elevated = true) : registry(elevated) {
        sound.onBeep = [this] { events.push_back("beep"); };
    }
    WizardServices Services() {
        return {screen, messages, sound, launcher, registry, folders, dialogs, installStep, log};
    }
    // Checks the carried installer for form; at once unless the runner is held.
    void CheckInstaller(TFrmPri& form,
                        std::shared_ptr<const install::CarriedInstaller> installer = install::SoundInstaller()) {
        presenter.CheckInstaller(form, std::move(installer));
    }

    // What the user perceived, in order.
    std::vector<std::string> events;
    ui::Screen screen;
    FakeMessages messages{events};
    platform::fake::FakeSound sound;
    FakeLauncher launcher;
    platform::fake::MemoryRegistry registry;
    platform::fake::MemoryFolders folders;
    FakeDialogs dialogs;
    platform::fake::RecordingLog log;
    // Where the installs go.
    install::World world;
    oru::test::TestRunner background;
    install::WorldServices install{world, background, log};
    InstallStepPresenter presenter{install.install};
    CountingInstallStep installStep{presenter};
};

}  // namespace oru::wizard::test
