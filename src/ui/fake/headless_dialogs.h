#pragma once

#include <functional>

#include "ui/application.h"
#include "ui/form.h"

namespace oru::ui::fake {

// A modal form, headless: once "shown" (its OnShow run), the test acts on it
// as the user would; a form the test leaves open is closed as by its close box.
class HeadlessDialogs final : public ModalDialogs {
public:
    int ShowModal(Form& form) override {
        ++shown;
        if (form.OnShow) form.OnShow();
        if (act) act(form);
        if (!form.Closed()) form.Close();
        return form.ModalResult();
    }
    std::function<void(Form&)> act;
    int shown = 0;
};

}  // namespace oru::ui::fake
