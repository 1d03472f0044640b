/*
 * Builds the folder picker in code: a read-only edit along the top, the shell tree filling the
 * rest, and a bottom bar whose OK and Cancel buttons are right-aligned. ObtemFolder seeds the edit
 * and shows the form modally. Each tree selection rewrites the edit through TVChange, and the
 * edit's text is returned only on OK.
 */
#include "wizard/frm_folder.h"

#include <algorithm>

#include "wizard/control_ids.h"
#include "wizard/texts.h"

namespace oru::wizard {
namespace {

// Shared by the form and each control that sets a font.
const ui::Font kTahoma{L"Tahoma", 11, false, false, ui::kSystemColor};

}  // namespace

TFrmFolder::TFrmFolder(ui::ModalDialogs& dialogs, platform::FolderSource& folders)
    : ui::Form(L"FrmFolder"), TV(L"TV", folders), dialogs_(dialogs) {
    SetCaption(texts::kFolderPickerTitle);
    SetBounds({0, 0, 380, 326});
    SetFont(kTahoma);

    Edit1.SetId(control_ids::kEdit1);
    TV.SetId(control_ids::kTV);
    LMDSimplePanel1.SetId(control_ids::kFolderButtonBar);
    btnOk.SetId(control_ids::kBtnOk);
    Button3.SetId(control_ids::kButton3);

    Edit1.SetParent(*this);
    Edit1.SetBounds({10, 10, 360, 21});
    Edit1.SetMargins({10, 10, 10, 10});
    Edit1.SetAlign(ui::Align::Top);
    Edit1.SetReadOnly(true);
    Edit1.SetText(L"C:\\Oru");
    Edit1.SetFont(kTahoma);
    Edit1.SetTabOrder(0);

    LMDSimplePanel1.SetParent(*this);
    LMDSimplePanel1.SetBounds({0, 291, 370, 25});
    LMDSimplePanel1.SetMargins({0, 3, 10, 10});
    LMDSimplePanel1.SetAlign(ui::Align::Bottom);
    LMDSimplePanel1.SetTabOrder(2);

    TV.SetParent(*this);
    TV.SetBounds({10, 41, 360, 237});
    TV.SetMargins({10, 0, 10, 10});
    TV.SetAlign(ui::Align::Client);
    TV.SetFont(kTahoma);
    TV.SetTabOrder(1);

    btnOk.SetParent(LMDSimplePanel1);
    btnOk.SetBounds({285, 0, 75, 25});
    btnOk.SetMargins({0, 0, 10, 0});
    btnOk.SetAlign(ui::Align::Right);
    btnOk.SetCaption(texts::kPickerOkCaption);
    btnOk.SetDefault(true);
    btnOk.SetModalResult(ui::kModalOk);
    btnOk.SetFont(kTahoma);
    btnOk.SetTabOrder(0);

    Button3.SetParent(LMDSimplePanel1);
    Button3.SetBounds({212, 0, 73, 25});
    Button3.SetAlign(ui::Align::Right);
    Button3.SetCaption(texts::kPickerCancelCaption);
    Button3.SetCancel(true);
    Button3.SetModalResult(ui::kModalCancel);
    Button3.SetFont(kTahoma);
    Button3.SetTabOrder(1);

    // Runs after every child is placed, so the Top, Bottom, Client and Right alignments and their
    // margins settle the final bounds.
    Realign();
    FocusControl(TV);
    // The handlers are wired last, after the layout and the initial text are set.
    OnShow = [this] { FormShow(); };
    OnClose = [this](ui::CloseAction& action) { FormClose(action); };
    TV.OnChange = [this] { TVChange(); };
}

std::wstring TFrmFolder::ObtemFolder(const std::wstring& aFolder) {
    Edit1.SetText(aFolder);
    // Any result other than kModalOk, including closing the window, returns aFolder unchanged.
    return dialogs_.ShowModal(*this) == ui::kModalOk ? Edit1.Text() : aFolder;
}

void TFrmFolder::FormShow() {
    TV.SelectPath(L"C:\\");
}

void TFrmFolder::FormClose(ui::CloseAction& action) {
    action = ui::CloseAction::Free;
}

// The trailing backslash is stripped so that a drive root does not double it: "C:\" becomes "C:"
// and then "C:\Oru", and "D:\Apps\" becomes "D:\Apps\Oru". An empty path, or one made only of
// spaces and control characters, leaves the edit as it was.
void TFrmFolder::TVChange() {
    std::wstring path = TV.SelectedPath();
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    if (std::all_of(path.begin(), path.end(), [](wchar_t c) { return c <= L' '; })) return;
    Edit1.SetText(path + L"\\Oru");
}

}  // namespace oru::wizard
