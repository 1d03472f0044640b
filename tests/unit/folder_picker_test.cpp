#include "wizard/frm_folder.h"
#include "wizard_fixture.h"
#include <gtest/gtest.h>

namespace oru::wizard {
namespace {

using test::FakeServices;

// A computer with drives C: and D: and a few folders.
class FolderPicker : public ::testing::Test, protected FakeServices {
protected:
    // FormCreate then one Avançar reaches the page holding edPasta. E:\Antes lies on a drive the
    // fake does not list, so a kept value cannot be mistaken for any answer the dialog gives.
    FolderPicker() {
        for (const wchar_t* path : {L"C:\\Windows", L"C:\\Users\\Ana", L"D:\\Apps\\Oru", L"D:\\Backup"}) {
            folders.Add(path);
        }
        form.FormCreate();
        form.btnAvancar.Click();
        form.edPasta.SetText(L"E:\\Antes");
    }

    // Presses "Procurar..." and lets the user act on the dialog.
    void Browse(std::function<void(TFrmFolder&)> user) {
        // The fake passes the shown form as ui::Form. The downcast holds because btnPasta is
        // expected to show a TFrmFolder.
        dialogs.act = [user = std::move(user)](ui::Form& shown) { user(static_cast<TFrmFolder&>(shown)); };
        form.btnPasta.Click();
    }

    // Declared in the derived class, so the FakeServices base is fully built before Services() is
    // handed to the form.
    TFrmPri form{Services()};
};

TEST_F(FolderPicker, OkAtOnceGivesTheProductFolderOnDriveC) {
    std::wstring shownAtStart;
    Browse([&](TFrmFolder& dialog) {
        shownAtStart = dialog.Edit1.Text();
        dialog.btnOk.Click();
    });
    // Before any selection the dialog already proposes the folder under C:\, and Ok copies Edit1
    // into edPasta.
    EXPECT_EQ(shownAtStart, L"C:\\Oru");
    EXPECT_EQ(form.edPasta.Text(), L"C:\\Oru");
    EXPECT_EQ(dialogs.shown, 1);
}

TEST_F(FolderPicker, CancelEscAndTheCloseBoxKeepTheFolder) {
    // Each way of leaving runs after D:\Apps has been selected, so the test shows that a changed
    // selection is discarded, not just an untouched one.
    const std::function<void(TFrmFolder&)> ways[] = {
        [](TFrmFolder& d) { d.Button3.Click(); },
        [](TFrmFolder& d) { d.PressKey(ui::Key::Escape); },
        [](TFrmFolder& d) { d.Close(); },
    };
    for (const auto& leave : ways) {
        Browse([&](TFrmFolder& dialog) {
            dialog.TV.SelectPath(L"D:\\Apps");
            leave(dialog);
        });
        EXPECT_EQ(form.edPasta.Text(), L"E:\\Antes");
    }
}

TEST_F(FolderPicker, TheSelectionGivesAFolderForTheProductInsideIt) {
    // The answer always adds one product-folder level under the selection, even when the selection
    // already ends in that name. A lower-case selection or one with a trailing backslash comes
    // back in the stored folders' casing with a single separator.
    const struct {
        const wchar_t* selected;
        const wchar_t* answer;
    } cases[] = {
        {L"D:\\", L"D:\\Oru"},
        {L"D:\\Apps", L"D:\\Apps\\Oru"},
        {L"D:\\Apps\\Oru", L"D:\\Apps\\Oru\\Oru"},
        {L"d:\\apps\\", L"D:\\Apps\\Oru"},
        {L"C:\\Users\\Ana", L"C:\\Users\\Ana\\Oru"},
    };
    for (const auto& c : cases) {
        Browse([&](TFrmFolder& dialog) {
            EXPECT_TRUE(dialog.TV.SelectPath(c.selected)) << c.selected;
            dialog.PressKey(ui::Key::Enter);
        });
        EXPECT_EQ(form.edPasta.Text(), c.answer) << c.selected;
    }
}

TEST_F(FolderPicker, ANodeWithoutAPathLeavesTheAnswer) {
    Browse([](TFrmFolder& dialog) {
        dialog.TV.SelectPath(L"D:\\Backup");
        // The root node has no path, so Edit1 keeps the answer from D:\Backup and Ok returns that.
        dialog.TV.SelectRoot();
        EXPECT_EQ(dialog.TV.SelectedPath(), L"");
        dialog.btnOk.Click();
    });
    EXPECT_EQ(form.edPasta.Text(), L"D:\\Backup\\Oru");
}

TEST_F(FolderPicker, APathIsWalkedLevelByLevel) {
    std::vector<std::wstring> answers;
    Browse([&](TFrmFolder& dialog) {
        // The dialog's own OnChange is kept and called first, so Edit1 is read only after it has
        // updated.
        const auto tvChange = dialog.TV.OnChange;
        dialog.TV.OnChange = [&] {
            tvChange();
            answers.push_back(dialog.Edit1.Text());
        };
        dialog.TV.SelectPath(L"D:\\Apps\\Oru");
        dialog.btnOk.Click();
    });
    // SelectPath selects D:\, then D:\Apps, then D:\Apps\Oru in turn, and each step fires OnChange
    // with that level's proposal.
    EXPECT_EQ(answers, (std::vector<std::wstring>{L"D:\\Oru", L"D:\\Apps\\Oru", L"D:\\Apps\\Oru\\Oru"}));
    EXPECT_EQ(form.edPasta.Text(), L"D:\\Apps\\Oru\\Oru");
}

TEST_F(FolderPicker, AMissingFolderSelectsNothing) {
    Browse([](TFrmFolder& dialog) {
        int changes = 0;
        dialog.TV.OnChange = [&] { ++changes; };
        EXPECT_FALSE(dialog.TV.SelectPath(L"D:\\Apps\\Nada"));
        EXPECT_FALSE(dialog.TV.SelectPath(L"Q:\\"));
        EXPECT_FALSE(dialog.TV.SelectPath(L""));
        dialog.TV.SelectPath(L"C:\\");
        EXPECT_EQ(changes, 0) << "C:\\ was already selected";
        EXPECT_EQ(dialog.TV.SelectedPath(), L"C:\\");
        dialog.btnOk.Click();
    });
    EXPECT_EQ(form.edPasta.Text(), L"C:\\Oru");
}

TEST_F(FolderPicker, EachPressOpensAFreshDialogOnDriveC) {
    Browse([](TFrmFolder& dialog) {
        dialog.TV.SelectPath(L"D:\\Apps");
        dialog.btnOk.Click();
    });
    ASSERT_EQ(form.edPasta.Text(), L"D:\\Apps\\Oru");
    std::wstring selectedAtStart;
    Browse([&](TFrmFolder& dialog) {
        // Read before any action: the previous dialog's choice of D:\Apps must not carry over.
        selectedAtStart = dialog.TV.SelectedPath();
        dialog.Button3.Click();
    });
    EXPECT_EQ(selectedAtStart, L"C:\\");
    EXPECT_EQ(dialogs.shown, 2);
}

TEST(FolderPickerWithoutDriveC, KeepsTheFolderItWasGiven) {
    FakeServices fakes;
    fakes.folders.Remove(L"C:\\");
    fakes.folders.Add(L"D:\\Apps");
    fakes.dialogs.act = [](ui::Form& shown) { static_cast<TFrmFolder&>(shown).btnOk.Click(); };
    TFrmFolder dialog(fakes.dialogs, fakes.folders);
    EXPECT_EQ(dialog.ObtemFolder(L"D:\\Escolhida"), L"D:\\Escolhida");
}

TEST(FolderPickerDialog, IsLaidOutAsDesigned) {
    FakeServices fakes;
    TFrmFolder dialog(fakes.dialogs, fakes.folders);
    const auto bounds = [](const ui::Control& c) {
        const ui::Rect& r = c.Bounds();
        return std::vector<int>{r.left, r.top, r.width, r.height};
    };
    EXPECT_EQ(dialog.Caption(), L"Selecione a pasta de instalação");
    EXPECT_EQ(bounds(dialog), (std::vector<int>{0, 0, 380, 326}));
    EXPECT_EQ(bounds(dialog.Edit1), (std::vector<int>{10, 10, 360, 21}));
    EXPECT_EQ(bounds(dialog.TV), (std::vector<int>{10, 41, 360, 237}));
    // The button tops are 0 while the tree starts at 41, so these bounds are taken within a
    // container other than the dialog itself.
    EXPECT_EQ(bounds(dialog.btnOk), (std::vector<int>{285, 0, 75, 25}));
    EXPECT_EQ(bounds(dialog.Button3), (std::vector<int>{212, 0, 73, 25}));
    EXPECT_TRUE(dialog.Edit1.ReadOnly());
    EXPECT_TRUE(dialog.btnOk.IsDefault());
    EXPECT_TRUE(dialog.Button3.IsCancel());
    EXPECT_EQ(dialog.btnOk.Caption(), L"&Ok");
    EXPECT_EQ(dialog.Button3.Caption(), L"&Cancelar");
    EXPECT_TRUE(dialog.TV.Focused());

    std::vector<std::wstring> names;
    for (const ui::Control* stop : dialog.TabStops()) names.push_back(stop->Name());
    // Tab order follows the layout top to bottom, then Ok before Cancelar.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Edit1", L"TV", L"btnOk", L"Button3"}));

    dialog.Close();
    EXPECT_EQ(dialog.ClosedWith(), ui::CloseAction::Free) << "a closed dialog disposes of itself";
}

}  // namespace
}  // namespace oru::wizard
