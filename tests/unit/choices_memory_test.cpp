/*
 * Tests how the wizard recalls an earlier installation's folder and mode from the registry, and
 * how it records the mode an install ran with. Each case builds fake services around an in-memory
 * registry. It seeds the installer's uninstall entry (InstallLocation) and the wizard's own key
 * (rbRede, cbServ), creates the form, runs FormCreate, and reads back the folder box, the two mode
 * radio buttons and the server check box. RememberMode is checked two ways: through a full walk of
 * the wizard pages, and by direct calls, including the refusals without administrator rights. The
 * last test runs two forms on one fake registry, so the second reads what the first wrote.
 */
#include "wizard/choices_memory.h"

#include <optional>

#include "wizard_fixture.h"
#include <gtest/gtest.h>

#include "platform/registry_accessor.h"

namespace oru::wizard {
namespace {

using platform::RegistryType;
using platform::RegistryValue;
using platform::fake::MemoryRegistry;

// Uninstall entry written by the product installer; its InstallLocation value is the only source
// of the earlier folder in these tests.
const std::wstring kInstallerKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru_is1";
// The wizard's own key, where the mode is kept as rbRede and cbServ and where a finished run also
// leaves SetupCompleted.
const std::wstring kOruKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Oru";

// FolderPartOf cuts at the last backslash but keeps a root whole. "C:\Oru\" loses only its
// trailing backslash, giving "C:\Oru". "C:\Oru" gives "C:\". A drive or drive-relative name gives
// the bare drive. A name with no separator at all gives an empty string.
TEST(FolderPartOf, KeepsTheFolderAPathLiesIn) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Oru\\", L"C:\\Oru"},
        {L"D:\\Programas\\Oru\\", L"D:\\Programas\\Oru"},
        {L"C:\\Oru", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"C:", L"C:"},
        {L"C:Oru", L"C:"},
        {L"\\Oru", L"\\"},
        {L"\\\\servidor\\Oru\\", L"\\\\servidor\\Oru"},
        {L"Oru", L""},
        {L"", L""},
    };
    // Streaming the path makes a failure name the case that broke.
    for (const auto& c : cases) EXPECT_EQ(FolderPartOf(c.path), c.folder) << c.path;
}

// What the fake registry holds before the form is made; an empty optional means that value is
// never written.
struct Stored {
    std::optional<RegistryValue> installLocation;  // the installer's key exists when set
    // Makes the installer's key exist even when no InstallLocation is put, so "key without the
    // value" can be tested apart from "no key at all".
    bool installerKey = true;
    std::optional<RegistryValue> rbRede;
    std::optional<RegistryValue> cbServ;
    // Same for the wizard's key: false leaves it absent, and with both values empty the wizard has
    // no stored mode to read.
    bool oruKey = true;
};

// What the form shows after FormCreate; serverEnabled equals network in every case, since the
// server box only matters in network mode.
struct Shown {
    const wchar_t* folder;
    bool network;
    bool serverChecked;
    bool serverEnabled;
};

// The type parameter lets a case store text as REG_EXPAND_SZ instead of REG_SZ.
RegistryValue Text(const std::wstring& text, RegistryType type = RegistryType::String) {
    return MemoryRegistry::Text(text, type);
}
RegistryValue Dword(std::uint32_t number) {
    return MemoryRegistry::Dword(number);
}

TEST(LoadPreviousChoices, ShowsTheEarlierInstallationsFolderAndMode) {
    // InstallLocation stored as binary rather than text: the form must reject it, keep the default
    // folder and, as the case below shows, skip the stored mode too.
    const RegistryValue binary{static_cast<std::uint32_t>(RegistryType::Binary), {0x43, 0x00, 0x3A, 0x00}};
    // A text value with a NUL inside. The last two bytes of the first text are the terminator, so
    // popping them and inserting two zero bytes puts it back explicitly. The second text then
    // follows. Reading must stop at the first NUL to give "D:\Lojas\", whose folder part is
    // "D:\Lojas".
    const RegistryValue withNul = [] {
        RegistryValue v = Text(L"D:\\Lojas\\");
        v.data.pop_back();
        v.data.pop_back();
        const RegistryValue rest = Text(L"C:\\Outro\\");
        v.data.insert(v.data.end(), {0, 0});
        v.data.insert(v.data.end(), rest.data.begin(), rest.data.end());
        return v;
    }();
    // elevated sets whether the fake services run with administrator rights. The cases show the
    // rules. Any non-zero rbRede DWORD means network, and then cbServ, when present, sets the box.
    // In local mode cbServ is still applied but the box is disabled. An rbRede that is missing or
    // not a DWORD leaves the defaults (local, box checked). A relative folder is ignored while the
    // mode still loads.
    const struct {
        const char* name;
        bool elevated;
        Stored stored;
        Shown shown;
    } cases[] = {
        {"no earlier installation, even with the wizard's own key",
         true,
         {std::nullopt, false, Dword(1), Dword(0)},
         {L"C:\\Oru", false, true, false}},
        {"installer's entry only",
         true,
         {Text(L"D:\\Programas\\Oru\\"), true, {}, {}, false},
         {L"D:\\Programas\\Oru", false, true, false}},
        {"network administration",
         true,
         {Text(L"C:\\Oru\\"), true, Dword(1), Dword(0)},
         {L"C:\\Oru", true, false, true}},
        {"network server", true, {Text(L"E:\\Oru\\"), true, Dword(1), Dword(1)}, {L"E:\\Oru", true, true, true}},
        {"local", true, {Text(L"E:\\Oru\\"), true, Dword(0), Dword(1)}, {L"E:\\Oru", false, true, false}},
        {"any non-zero number is true",
         true,
         {Text(L"E:\\Oru\\"), true, Dword(7), Dword(0)},
         {L"E:\\Oru", true, false, true}},
        {"local with the box stored clear",
         true,
         {Text(L"E:\\Oru\\"), true, Dword(0), Dword(0)},
         {L"E:\\Oru", false, false, false}},
        {"no InstallLocation keeps the default folder",
         true,
         {std::nullopt, true, {}, {}, false},
         {L"C:\\Oru", false, true, false}},
        {"an empty InstallLocation", true, {Text(L""), true, {}, {}, false}, {L"C:\\Oru", false, true, false}},
        {"a relative InstallLocation keeps the default folder, and the mode still shows",
         true,
         {Text(L"OruRel\\"), true, Dword(1), Dword(0)},
         {L"C:\\Oru", true, false, true}},
        {"no trailing backslash", true, {Text(L"C:\\Oru"), true, {}, {}, false}, {L"C:\\", false, true, false}},
        {"REG_EXPAND_SZ is text too",
         true,
         {Text(L"F:\\Loja\\", RegistryType::ExpandString), true, {}, {}, false},
         {L"F:\\Loja", false, true, false}},
        {"the text ends at its first NUL", true, {withNul, true, {}, {}, false}, {L"D:\\Lojas", false, true, false}},
        {"InstallLocation of another type stops before the folder",
         true,
         {binary, true, Dword(1), Dword(0)},
         {L"C:\\Oru", false, true, false}},
        {"rbRede missing keeps the mode's defaults",
         true,
         {Text(L"E:\\Oru\\"), true, {}, Dword(0)},
         {L"E:\\Oru", false, true, false}},
        {"rbRede stored as text keeps the mode's defaults",
         true,
         {Text(L"E:\\Oru\\"), true, Text(L"1"), Dword(0)},
         {L"E:\\Oru", false, true, false}},
        {"cbServ missing leaves the box as the form has it",
         true,
         {Text(L"E:\\Oru\\"), true, Dword(1), {}},
         {L"E:\\Oru", true, true, true}},
        {"without administrator rights the earlier choices still show",
         false,
         {Text(L"D:\\Oru\\"), true, Dword(1), Dword(0)},
         {L"D:\\Oru", true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake per case, so no registry state leaks from one case into the next.
        test::FakeServices fakes(c.elevated);
        // The key is made before its values, so the flags alone decide whether an empty key
        // exists.
        if (c.stored.installerKey) fakes.registry.PutKey(kInstallerKey);
        if (c.stored.installLocation) fakes.registry.Put(kInstallerKey, L"InstallLocation", *c.stored.installLocation);
        if (c.stored.oruKey) fakes.registry.PutKey(kOruKey);
        if (c.stored.rbRede) fakes.registry.Put(kOruKey, L"rbRede", *c.stored.rbRede);
        if (c.stored.cbServ) fakes.registry.Put(kOruKey, L"cbServ", *c.stored.cbServ);

        TFrmPri form(fakes.Services());
        // Previous choices are loaded here; nothing is read when the form is only constructed.
        form.FormCreate();
        EXPECT_EQ(form.edPasta.Text(), c.shown.folder);
        EXPECT_EQ(form.rbRede.Checked(), c.shown.network);
        EXPECT_EQ(form.rbLocal.Checked(), !c.shown.network);
        EXPECT_EQ(form.cbServ.Checked(), c.shown.serverChecked);
        EXPECT_EQ(form.cbServ.Enabled(), c.shown.serverEnabled);
        // Every bad or missing value is handled quietly: no case may raise a message box.
        EXPECT_TRUE(fakes.messages.shown.empty());
    }
}

// A folder that is not a whole path would be the installer's own folder, or
// whatever the elevated copy's current folder is; the default stands instead.
TEST(LoadPreviousChoices, AnEarlierFolderThatCannotBeInstalledIntoIsIgnoredAndLogged) {
    // Each earlier folder is tried alone; shown is what the folder box must hold afterwards.
    const struct {
        const wchar_t* installLocation;
        const wchar_t* shown;
        const wchar_t* logged;  // nullptr: nothing ignored
    } cases[] = {
        {L"D:\\Oru\\", L"D:\\Oru", nullptr},
        {L"\\\\servidor\\lojas\\Oru\\", L"\\\\servidor\\lojas\\Oru", nullptr},
        {L"OruRel\\", L"C:\\Oru",
         L"Ignored the earlier installation's folder \"OruRel\" (InstallLocation of Oru_is1): "
         L"it is not a whole path"},
        {L"C:OruRel\\", L"C:\\Oru",
         L"Ignored the earlier installation's folder \"C:OruRel\" (InstallLocation of "
         L"Oru_is1): it is not a whole path"},
        {L"\\OruRel\\", L"C:\\Oru",
         L"Ignored the earlier installation's folder \"\\OruRel\" (InstallLocation of "
         L"Oru_is1): it is not a whole path"},
        {L"", L"C:\\Oru", L"Ignored the earlier installation's folder \"\" (InstallLocation of Oru_is1): it is empty"},
    };
    for (const auto& c : cases) {
        // PrintToString quotes and escapes the wide string, so the empty case still shows in the
        // trace.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.installLocation)));
        test::FakeServices fakes;
        fakes.registry.Put(kInstallerKey, L"InstallLocation", Text(c.installLocation));
        TFrmPri form(fakes.Services());
        form.FormCreate();
        EXPECT_EQ(form.edPasta.Text(), c.shown);
        // Any line starting "Ignored " counts, so a whole path must log no such line at all, not
        // merely miss the expected text.
        const bool ignored = std::any_of(fakes.log.lines.begin(), fakes.log.lines.end(),
                                         [](const std::wstring& l) { return l.starts_with(L"Ignored "); });
        EXPECT_EQ(ignored, c.logged != nullptr);
        if (c.logged) {
            EXPECT_TRUE(fakes.log.Has(c.logged)) << testing::PrintToString(fakes.log.lines);
        }
    }
}

// Walks form to "Instalar!" with the mode its two boxes make, and lets the
// install run: its mode is remembered as it gets under way.
void InstallWith(test::FakeServices& fakes, TFrmPri& form, bool network, bool server) {
    // Loads earlier choices first, so the boxes may already differ from the defaults before the
    // mode is set.
    form.FormCreate();
    // Sets up the fakes so the page that checks for the product installer lets the walk go on.
    fakes.CheckInstaller(form);
    form.btnAvancar.Click();
    // A radio button is clicked only when the wanted mode differs, and it is the wanted button
    // that gets clicked.
    if (network != form.rbRede.Checked()) (network ? form.rbRede : form.rbLocal).Click();
    // Click toggles the box, so it is clicked only when its state is wrong.
    if (server != form.cbServ.Checked()) form.cbServ.Click();
    form.btnAvancar.Click();
    form.btnAvancar.Click();
    // One timer tick lets the install step run; that is where the mode gets written.
    form.Timer2.Tick();
    // Page 3 shows the install got under way. In a void helper, ASSERT_EQ ends only the helper, so
    // the caller still goes on to check the registry.
    ASSERT_EQ(form.Paginas.ActivePageIndex(), 3);
}

// The expected DWORDs follow the two boxes exactly: local stores cbServ as the box stood (1 here),
// even though the box is disabled.
TEST(RememberMode, RemembersTheModeAsTheTwoBoxesStand) {
    const struct {
        const char* name;
        bool network;
        bool server;
        std::uint32_t rbRede;
        std::uint32_t cbServ;
    } cases[] = {
        {"local", false, true, 0, 1},
        {"network server", true, true, 1, 1},
        {"network administration", true, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeServices fakes;
        // A stale text rbRede is seeded so the test proves the install replaces it with a DWORD
        // rather than leaving or appending to it.
        fakes.registry.Put(kOruKey, L"rbRede", Text(L"stale"));
        TFrmPri form(fakes.Services());
        InstallWith(fakes, form, c.network, c.server);
        const auto* values = fakes.registry.ValuesOf(kOruKey);
        ASSERT_NE(values, nullptr);
        // Three values: rbRede, cbServ and SetupCompleted.
        EXPECT_EQ(values->size(), 3u) << "nothing else is stored than the mode and the completion marker";
        EXPECT_TRUE(values->contains(L"SetupCompleted"));
        EXPECT_EQ(values->at(L"rbRede").type, static_cast<std::uint32_t>(RegistryType::Dword));
        EXPECT_EQ(values->at(L"rbRede").data, Dword(c.rbRede).data);
        EXPECT_EQ(values->at(L"cbServ").data, Dword(c.cbServ).data);
    }
}

// Called directly, RememberMode writes only the two mode values, so the count is 2. SetupCompleted
// comes from another step of the install.
TEST(RememberMode, CreatesTheKeyWhenMissing) {
    test::FakeServices fakes;
    RememberMode(fakes.registry, install::InstallMode::Local, fakes.log);
    ASSERT_TRUE(fakes.registry.HasKey(kOruKey));
    EXPECT_EQ(fakes.registry.ValuesOf(kOruKey)->size(), 2u);
}

// With administrator rights absent, creating or opening the key for writing fails. RememberMode
// throws RegistryError and leaves the registry as it was. RememberRunMode absorbs the failure so
// the run goes on.
TEST(RememberMode, WritesNothingWithoutAdministratorRights) {
    const struct {
        const char* name;
        bool keyExists;
    } cases[] = {{"the key cannot be created", false}, {"the key cannot be opened for writing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeServices fakes(false);
        if (c.keyExists) fakes.registry.PutKey(kOruKey);
        EXPECT_THROW(RememberMode(fakes.registry, install::InstallMode::Admin, fakes.log), platform::RegistryError);
        // A refused write must neither create the key nor remove one that was there.
        EXPECT_EQ(fakes.registry.HasKey(kOruKey), c.keyExists);
        if (c.keyExists) {
            EXPECT_TRUE(fakes.registry.ValuesOf(kOruKey)->empty());
        }
        EXPECT_NO_THROW(RememberRunMode(fakes.registry, install::InstallMode::Admin, fakes.log))
            << "a run goes on without it";
    }
}

// What one run saves, the next one shows.
TEST(ChoicesMemory, ASecondRunShowsWhatTheFirstChose) {
    // One fake registry is shared by both forms, standing in for the machine between two runs.
    test::FakeServices fakes;
    fakes.registry.Put(kInstallerKey, L"InstallLocation", Text(L"D:\\Lojas Oru\\"));
    {
        TFrmPri first(fakes.Services());
        InstallWith(fakes, first, true, false);
    }
    TFrmPri second(fakes.Services());
    second.FormCreate();
    // The folder with a space comes back without its trailing backslash, as FolderPartOf cuts it.
    EXPECT_EQ(second.edPasta.Text(), L"D:\\Lojas Oru");
    EXPECT_TRUE(second.rbRede.Checked());
    EXPECT_FALSE(second.cbServ.Checked());
    EXPECT_TRUE(second.cbServ.Enabled());
}

}  // namespace
}  // namespace oru::wizard
