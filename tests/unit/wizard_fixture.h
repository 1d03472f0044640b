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
#include "ui/fake/headless_dialogs.h"
#include "ui/fake/recording_messages.h"
#include "wizard/fake/recording_starter.h"
#include "wizard/frm_pri.h"
#include "wizard/install_step.h"

// The wizard's services as fakes that record what the user would perceive.
namespace oru::wizard::test {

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
        messages.onShow = [this](const std::wstring&) { events.push_back("message"); };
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
    ui::fake::RecordingMessages messages;
    platform::fake::FakeSound sound;
    wizard::fake::RecordingStarter launcher;
    platform::fake::MemoryRegistry registry;
    ui::fake::HeadlessDialogs dialogs;
    platform::fake::RecordingLog log;
    // Where the installs go.
    install::World world;
    // What the folder picker's tree shows, and the drives page 1 and the run look for.
    platform::fake::MemoryFolders& folders = world.drives;
    install::fake::TestRunner background;
    install::WorldServices install{world, background, log};
    InstallStepPresenter presenter{install.install};
    CountingInstallStep installStep{presenter};
};

}  // namespace oru::wizard::test
