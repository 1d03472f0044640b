// Shows the wizard's real form in this process and reads it as a screen
// reader does, through MSAA (AccessibleObjectFromWindow): on every page the
// name, role and focusability of each control and the names Tab visits in
// order; then the events raised while the install's phases change and when
// the finished page comes.
//   accessibility_probe
// Prints one line per check, and what it read; exits 0 only when all passed.
#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "driver_support.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/com_ptr.h"
#include "shown_wizard.h"
#include "ui/win32/handle_of.h"
#include "ui/win32/win32_ui.h"
#include "wizard/frm_pri.h"

namespace {

using namespace e2e;
using namespace oru;
using ui::win32::HandleOf;

// Spelled out: the value the mingw-w64 import library gave was seen wrong.
constexpr IID kAccessibleInterface = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// EVENT_OBJECT_LIVEREGIONCHANGED, which the headers declare for Windows 8 on.
constexpr DWORD kLiveRegionChanged = 0x8019;

// The first call only measures: with -1 as the length, the count includes the terminating null.
// The string is therefore sized one less, and the second call writes the text plus its null into
// the end slot. An empty text or a failed conversion gives an empty string.
std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// What a screen reader learns of a window's client object.
struct Heard {
    // Stays false when the window has no accessible client object; the other fields then keep
    // their empty or zero values.
    bool found = false;
    std::wstring name;
    std::wstring description;
    long role = 0;
    long state = 0;
    // Only the focusable bit of the MSAA state is tested; all other bits are ignored.
    bool Focusable() const { return (state & STATE_SYSTEM_FOCUSABLE) != 0; }
};

// One of the object's texts, asked of it by ask.
template <typename Ask>
std::wstring Text(Ask ask) {
    BSTR text = nullptr;
    // A failed call and a null BSTR both give an empty text. The length comes from SysStringLen so
    // the whole string is copied, and SysFreeString is called either way, since it does nothing
    // with null.
    const HRESULT result = ask(&text);
    std::wstring value = SUCCEEDED(result) && text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return value;
}

Heard Hear(HWND hwnd) {
    Heard heard;
    platform::win32::ComPtr<IAccessible> object;
    if (hwnd == nullptr ||
        FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), kAccessibleInterface,
                                          reinterpret_cast<void**>(object.out()))) ||
        !object) {
        return heard;
    }
    heard.found = true;
    VARIANT self;
    VariantInit(&self);
    // CHILDID_SELF asks the object about itself rather than about one of its children.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    heard.name = Text([&](BSTR* text) { return object->get_accName(self, text); });
    heard.description = Text([&](BSTR* text) { return object->get_accDescription(self, text); });
    VARIANT value;
    VariantInit(&value);
    // Only an integer answer is taken, so a role or state given in another variant type leaves 0.
    // Each VariantClear releases what the previous call returned before the variant is reused.
    if (SUCCEEDED(object->get_accRole(self, &value)) && value.vt == VT_I4) heard.role = value.lVal;
    VariantClear(&value);
    if (SUCCEEDED(object->get_accState(self, &value)) && value.vt == VT_I4) heard.state = value.lVal;
    VariantClear(&value);
    return heard;
}

std::string RoleText(long role) {
    // A role text longer than 63 characters is cut to fit the buffer.
    wchar_t text[64] = {};
    GetRoleTextW(static_cast<DWORD>(role), text, 64);
    return Narrow(text);
}

void Report(const std::string& where, const ui::Control& control, const Heard& heard) {
    std::printf("  %s %s: name \"%s\", role %s, %s%s\n", where.c_str(), Narrow(control.Name()).c_str(),
                Narrow(heard.name).c_str(), RoleText(heard.role).c_str(),
                heard.Focusable() ? "focusable" : "not focusable",
                heard.description.empty() ? "" : (", description \"" + Narrow(heard.description) + "\"").c_str());
}

// The kinds a user can reach or that report a value; each of them must be heard with a non-empty
// name.
bool Interactive(const ui::Control& control) {
    switch (control.Kind()) {
        case ui::ControlKind::Button:
        case ui::ControlKind::LinkLabel:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::RadioButton:
        case ui::ControlKind::Edit:
        case ui::ControlKind::Memo:
        case ui::ControlKind::ProgressBar:
            return true;
        default:
            return false;
    }
}

// Containers and pictures, which must never take the keyboard focus.
bool Layout(const ui::Control& control) {
    switch (control.Kind()) {
        case ui::ControlKind::Panel:
        case ui::ControlKind::PageControl:
        case ui::ControlKind::TabSheet:
        case ui::ControlKind::Picture:
            return true;
        default:
            return false;
    }
}

// Every shown control of the page: interactive ones named, layout and
// pictures not focusable.
void ReadTree(const ui::Control& control, const std::string& where) {
    for (const ui::Control* child : control.Children()) {
        const HWND hwnd = HandleOf(*child);
        // A hidden child is skipped together with its whole subtree, because the recursion below
        // is never reached for it. The where label stays the page's at every depth.
        if (hwnd == nullptr || !IsWindowVisible(hwnd)) continue;
        const Heard heard = Hear(hwnd);
        Report(where, *child, heard);
        const std::string what = where + " " + Narrow(child->Name());
        if (Interactive(*child)) Check(heard.found && !heard.name.empty(), what + " has a name");
        if (Layout(*child)) Check(heard.found && !heard.Focusable(), what + " is not focusable");
        ReadTree(*child, where);
    }
}

void ExpectHeard(const ui::Control& control, const std::wstring& name, const std::string& what) {
    const Heard heard = Hear(HandleOf(control));
    Check(heard.name == name, what + " is named \"" + Narrow(name) + "\" (heard \"" + Narrow(heard.name) + "\")");
}

// The names Tab visits, from the page's first stop round to it again.
void ReadTabOrder(wizard::TFrmPri& form, const std::string& where) {
    // The first stop is whatever holds the focus once the page is shown. Each Tab is pumped for 50
    // ms so the focus has moved before it is read again. The loop ends when the focus returns to
    // the first stop or after 12 stops, so a cycle that never comes back cannot hang the probe;
    // the final check then fails instead.
    const HWND first = GetFocus();
    std::vector<HWND> stops;
    do {
        stops.push_back(GetFocus());
        form.PressKey(ui::Key::Tab);
        Pump(50);
    } while (GetFocus() != first && stops.size() < 12);
    std::string order;
    for (const HWND stop : stops) order += " [" + Narrow(Hear(stop).name) + "]";
    std::printf("  %s Tab order:%s\n", where.c_str(), order.c_str());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        Check(stops[i] != nullptr && !Hear(stops[i]).name.empty(),
              where + " Tab stop " + std::to_string(i) + " has a name");
    }
    Check(GetFocus() == first, where + " Tab comes round to the first stop");
}

// Filled only by OnEvent; each test clears the list it counts before causing its events.
std::vector<HWND> liveRegionChanges;
std::vector<HWND> descriptionChanges;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    // Events about child elements or other parts of a window are ignored, so each entry stands for
    // a whole window's client object.
    if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
    if (event == kLiveRegionChanged) liveRegionChanges.push_back(hwnd);
    if (event == EVENT_OBJECT_DESCRIPTIONCHANGE) descriptionChanges.push_back(hwnd);
}

int Count(const std::vector<HWND>& events, HWND hwnd) {
    int count = 0;
    for (const HWND h : events) count += h == hwnd ? 1 : 0;
    return count;
}

}  // namespace

int wmain() {
    const platform::win32::ComApartment com(COINIT_APARTMENTTHREADED);
    ShownWizard shown;
    wizard::TFrmPri& form = shown.form;
    // The range from EVENT_OBJECT_DESCRIPTIONCHANGE up to the live region value covers both
    // followed events. Out-of-context events arrive through this thread's message queue, which is
    // why every step pumps before anything is counted.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, kLiveRegionChanged, nullptr, OnEvent,
                                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    Check(hook != nullptr, "events can be followed");

    // Pages 0 to 3 are shown in turn, each given 200 ms to lay out before its tree and Tab order
    // are read.
    for (int page = 0; page < 4; ++page) {
        form.Paginas.SetActivePageIndex(page);
        Pump(200);
        const std::string where = "page " + std::to_string(page);
        std::printf("%s:\n", where.c_str());
        ReadTree(form, where);
        ReadTabOrder(form, where);
    }
    ExpectHeard(form.edPasta, texts::kFolderFieldName, "the folder box");
    ExpectHeard(form.meTermos, texts::kTermsName, "the terms text");
    const Heard cancel = Hear(HandleOf(form.btnCancelar));
    Check(cancel.role == ROLE_SYSTEM_LINK, "\"Cancelar\" is a link (heard " + RoleText(cancel.role) + ")");

    // The install's phases, as its step shows them, then the finished page.
    form.Paginas.SetActivePageIndex(2);
    Pump(200);
    const HWND phase = HandleOf(form.lbFase);
    liveRegionChanges.clear();
    // Four phase texts, with one ShowInstallPhase each, so exactly four live region changes on the
    // phase label are expected.
    for (const wchar_t* text :
         {wizard::kCheckingPhase, wizard::kClosingPhase, wizard::kPreparingPhase, wizard::kInstallingPhase}) {
        form.ShowInstallPhase(text);
        Pump(200);
    }
    ExpectHeard(form.pbInstalar, texts::kProgressName, "the moving bar");
    Check(Count(liveRegionChanges, phase) == 4,
          "each of the 4 phases raised a live region change (" + std::to_string(Count(liveRegionChanges, phase)) + ")");
    form.EndInstallPhases();
    descriptionChanges.clear();
    form.Paginas.SetActivePageIndex(3);
    Pump(200);
    const Heard concluir = Hear(HandleOf(form.btnAvancar));
    // On the finished page the forward button must say "Concluir" and carry the page heading,
    // Label16's caption, as its description, and that arrival must be announced by exactly one
    // description change.
    Check(concluir.name.find(texts::kFinishCaption) != std::wstring::npos &&
              concluir.description == form.Label16.Caption(),
          "\"Concluir\" is read with the finished page's heading (heard \"" + Narrow(concluir.description) + "\")");
    Check(Count(descriptionChanges, HandleOf(form.btnAvancar)) == 1, "the heading's arrival is an event");
    UnhookWinEvent(hook);
    return Summary();
}
