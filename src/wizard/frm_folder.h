#pragma once

#include <string>

#include "platform/folders.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/shell_tree_view.h"

namespace oru::wizard {

// The folder picker behind "Procurar...": a tree of the computer's drives and
// folders. It answers with a folder for the product inside the one picked:
// picking D:\Apps gives D:\Apps\Oru.
class TFrmFolder : public ui::Form {
public:
    TFrmFolder(ui::ModalDialogs& dialogs, platform::FolderSource& folders);

    // Shows the dialog modally; the folder picked on OK, aFolder otherwise.
    std::wstring ObtemFolder(const std::wstring& aFolder);

    // Event handlers, named after the control and the event.
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void TVChange();

    // The dialog's answer; only ObtemFolder and the tree change it.
    ui::Edit Edit1{L"Edit1"};
    ui::ShellTreeView TV;
    ui::Panel LMDSimplePanel1{L"LMDSimplePanel1"};
    ui::Button btnOk{L"btnOk", ui::Button::Style::Push};
    ui::Button Button3{L"Button3", ui::Button::Style::Push};

private:
    ui::ModalDialogs& dialogs_;
};

}  // namespace oru::wizard
