#include "ui/win32/window_accessibility.h"

#include <oleacc.h>

#include "platform/win32/com_ptr.h"

namespace oru::ui::win32 {
namespace {

// EVENT_OBJECT_LIVEREGIONCHANGED, declared for Windows 8 on; Windows 7's
// readers ignore an event they do not know.
constexpr DWORD kLiveRegionChanged = 0x8019;
// Not in the mingw-w64 headers: UI Automation's values.
constexpr GUID kLiveSettingProperty = {0xC12BCD8E, 0x2A8E, 0x4950, {0x8A, 0xE7, 0x36, 0x25, 0x11, 0x1D, 0x58, 0xEB}};
constexpr long kPoliteLiveSetting = 1;
constexpr CLSID kAccPropServicesClass = {0xB5F8350B, 0x0548, 0x48B1, {0xA6, 0xEE, 0x88, 0xBD, 0x00, 0xB4, 0xA5, 0xE7}};
constexpr IID kAccPropServicesInterface = {
    0x6E26E776, 0x04F0, 0x495D, {0x80, 0xE4, 0x33, 0x30, 0x35, 0x2E, 0x31, 0x69}};

Annotation AnnotationOf(const Control& control) {
    Annotation annotation{control.AccessibleName(), control.AccessibleDescription()};
    switch (control.Kind()) {
        case ControlKind::LinkLabel:
            annotation.role = ROLE_SYSTEM_LINK;
            annotation.extraState = STATE_SYSTEM_LINKED;
            break;
        case ControlKind::Picture:
            // The banners are decoration: nothing for a reader to stop at.
            annotation.role = ROLE_SYSTEM_GRAPHIC;
            annotation.focusable = false;
            annotation.extraState = STATE_SYSTEM_INVISIBLE;
            break;
        case ControlKind::Panel:
        case ControlKind::PageControl:
        case ControlKind::TabSheet:
            annotation.role = ROLE_SYSTEM_PANE;
            annotation.focusable = false;
            break;
        default:
            break;
    }
    return annotation;
}

// Makes the window a polite live region for UI Automation clients, which
// then read the text a change event points at without interrupting.
void MarkPoliteLiveRegion(HWND hwnd) {
    platform::win32::ComPtr<IAccPropServices> services;
    if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                                reinterpret_cast<void**>(services.out())))) {
        return;
    }
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPoliteLiveSetting;
    services->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
}

}  // namespace

void WindowAccessibility::Refresh(HWND hwnd) {
    const Annotation now = AnnotationOf(control_);
    const bool renamed = now.name != annotation_->name;
    const bool redescribed = now.description != annotation_->description;
    *annotation_ = now;
    if (renamed) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    if (redescribed) NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);

    if (!control_.AnnouncesCaption()) return;
    if (!liveRegionSet_) {
        MarkPoliteLiveRegion(hwnd);
        liveRegionSet_ = true;
    }
    if (!IsWindowVisible(hwnd)) {
        // Shown again, even with the same text, it is news again.
        announced_.clear();
        return;
    }
    if (control_.Caption() == announced_) return;
    announced_ = control_.Caption();
    NotifyWinEvent(kLiveRegionChanged, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

std::optional<LRESULT> WindowAccessibility::OnGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam) const {
    return AnnotatedClientObject(hwnd, wParam, lParam, annotation_);
}

}  // namespace oru::ui::win32
