/*
 * Covers every kind of control with one peer class. The constructor chooses a window class and
 * styles from the control's kind and creates the window. Containers pass the peer through the
 * create parameters to ContainerProc. System controls get it in their user data and are subclassed
 * through ChildProc. Both paths find the peer again through GWLP_USERDATA. Refresh copies the
 * control's state into the window, and HandleContainer and HandleChild turn the user's actions
 * back into calls on the control. The refreshing_ flag stops a window's reaction to Refresh from
 * being written back into the control.
 */
#include "ui/win32/native_control.h"

#include <commctrl.h>

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/page_control.h"
#include "ui/shell_tree_view.h"
#include "ui/win32/dpi.h"
#include "ui/win32/png_image.h"
#include "ui/win32/shell_tree_window.h"
#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

// Declared ahead so RegisterContainerClass and the constructor can name these procedures.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);

namespace {

constexpr wchar_t kContainerClass[] = L"OruContainer";
// The same id is used to install the subclass and to remove it, together with ChildProc.
constexpr UINT_PTR kSubclassId = 1;
// Used both when creating the form and when Refresh works out the outer size for a client size, so
// both must stay the same.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;

// Reads rgb as 0xRRGGBB. For example, 0x336699 gives red 0x33, green 0x66 and blue 0x99, which RGB
// packs in the COLORREF's own order.
COLORREF ToColorRef(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Containers get the program's own class and ContainerProc. Every other kind is a system control,
// subclassed through ChildProc.
bool IsContainer(ControlKind kind) {
    switch (kind) {
        case ControlKind::Form:
        case ControlKind::Panel:
        case ControlKind::PageControl:
        case ControlKind::TabSheet:
        case ControlKind::Picture:
            return true;
        default:
            return false;
    }
}

// A no-op once the class exists, so each constructor can call it. CS_HREDRAW and CS_VREDRAW
// repaint the whole client on resize, which the centred picture needs.
void RegisterContainerClass(HINSTANCE instance) {
    WNDCLASSEXW existing{sizeof existing};
    if (GetClassInfoExW(instance, kContainerClass, &existing)) return;
    WNDCLASSEXW windowClass{sizeof windowClass};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ContainerProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.lpszClassName = kContainerClass;
    RegisterClassExW(&windowClass);
}

struct NativeKind {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Every child carries WS_CLIPSIBLINGS, so overlapping siblings do not draw over each other. Check
// boxes and radio buttons use the non-automatic styles, so the system never changes their check
// state itself; Refresh sets it from the control with BM_SETCHECK.
NativeKind KindFor(const Control& control) {
    constexpr DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
    switch (control.Kind()) {
        case ControlKind::Form:
            return {kContainerClass, kFormStyle | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
        case ControlKind::Panel:
        case ControlKind::PageControl:
        case ControlKind::TabSheet:
            return {kContainerClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
        case ControlKind::Picture:
            return {kContainerClass, child, 0};
        case ControlKind::Button:
            return {WC_BUTTONW, child | WS_TABSTOP | BS_PUSHBUTTON, 0};
        case ControlKind::CheckBox:
            return {WC_BUTTONW, child | WS_TABSTOP | BS_CHECKBOX, 0};
        case ControlKind::RadioButton:
            return {WC_BUTTONW, child | WS_TABSTOP | BS_RADIOBUTTON, 0};
        case ControlKind::Label:
            return {WC_STATICW,
                    child | SS_NOPREFIX | (control.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP), 0};
        case ControlKind::LinkLabel:
            return {WC_STATICW, child | SS_NOTIFY | SS_NOPREFIX | SS_CENTERIMAGE, 0};
        case ControlKind::Edit:
            return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::ShellTree:
            return {WC_TREEVIEWW,
                    child | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                    WS_EX_CLIENTEDGE};
        case ControlKind::Memo:
            return {WC_EDITW, child | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                    WS_EX_STATICEDGE};
        case ControlKind::ProgressBar:
            return {PROGRESS_CLASSW, child | PBS_MARQUEE, 0};
    }
    // Reached only by a Kind() value outside the cases above.
    return {kContainerClass, child, 0};
}

// Writes the style only when the bits under mask differ from bits. For a button, bits is
// BS_DEFPUSHBUTTON or BS_PUSHBUTTON (zero), so only that one bit is set or cleared.
void SetStyleBits(HWND hwnd, LONG_PTR mask, LONG_PTR bits) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & mask) != bits) SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~mask) | bits);
}

// Removes every '&', so "&Next" and "Next" compare equal.
std::wstring WithoutAccelerator(std::wstring caption) {
    std::erase(caption, L'&');
    return caption;
}

// Null stands for no cursor of the program's own, and the caller then leaves the cursor to the
// system.
LPCWSTR CursorResource(Cursor cursor) {
    switch (cursor) {
        case Cursor::HourGlass:
            return IDC_WAIT;
        case Cursor::HandPoint:
            return IDC_HAND;
        case Cursor::Default:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// Stores the constructor's this, passed only for containers, at WM_NCCREATE. It sets hwnd_ before
// CreateWindowExW returns, so HandleContainer's DefWindowProcW(hwnd_, ...) calls work during
// creation.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<NativeControl*>(create->lpCreateParams)->hwnd_ = hwnd;
    }
    NativeControl* peer = NativeControl::FromHandle(hwnd);
    // A null peer covers messages that arrive before WM_NCCREATE and after the destructor clears
    // the user data.
    if (peer == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return peer->HandleContainer(message, wParam, lParam);
}

// data is the this pointer given to SetWindowSubclass. The handle is not needed, since the peer
// holds it.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* peer = reinterpret_cast<NativeControl*>(data);
    (void)hwnd;
    return peer->HandleChild(message, wParam, lParam);
}

// The window is created with zero size and is placed only by Refresh. Until the subclass is set
// after CreateWindowExW returns, messages to a system control do not reach HandleChild.
NativeControl::NativeControl(Control& control, Win32Ui& ui, HWND parent) : control_(control), ui_(ui) {
    RegisterContainerClass(ui.Instance());
    const NativeKind kind = KindFor(control);
    const bool container = IsContainer(control.Kind());
    hwnd_ = CreateWindowExW(kind.exStyle, kind.className, NativeText().c_str(), kind.style, 0, 0, 0, 0, parent, nullptr,
                            ui.Instance(), container ? this : nullptr);
    // When creation fails, hwnd_ stays null and the rest is skipped. Refresh and TakeFocus check
    // hwnd_ before using it.
    if (hwnd_ == nullptr) return;
    if (!container) {
        // The user data lets the parent's FromHandle find this peer for WM_COMMAND, WM_NOTIFY and
        // the colour messages.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowSubclass(hwnd_, ChildProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    if (control.Kind() == ControlKind::ShellTree) {
        // The tree view's own behaviour lives in ShellTreeWindow, which HandleContainer forwards
        // notifications to and Refresh updates.
        tree_ = std::make_unique<ShellTreeWindow>(hwnd_, static_cast<ShellTreeView&>(control), ui);
    }
    if (control.Kind() == ControlKind::Picture) {
        // LoadPngResource also fills pictureSize_ with the bitmap's size in pixels. The destructor
        // deletes picture_.
        picture_ =
            LoadPngResource(ui.Instance(), static_cast<Picture&>(control).ImageResource().c_str(), &pictureSize_);
    }
}

NativeControl::~NativeControl() {
    // IsWindow skips a handle that is already gone, for example when a parent's destruction has
    // destroyed its children first.
    if (hwnd_ != nullptr && IsWindow(hwnd_)) {
        if (!IsContainer(control_.Kind())) RemoveWindowSubclass(hwnd_, ChildProc, kSubclassId);
        // Removing the subclass and clearing the user data before DestroyWindow means the messages
        // of destruction find no peer, and reach neither ChildProc nor this half-destroyed object.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (picture_ != nullptr) DeleteObject(picture_);
}

NativeControl* NativeControl::FromHandle(HWND hwnd) {
    // Null when the user data is 0, such as before it is set or after the destructor clears it.
    return reinterpret_cast<NativeControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Creates the windows for a tree of controls top down, so each child is created inside its
// parent's handle. Each control then owns its peer.
void NativeControl::CreateTree(Control& control, Win32Ui& ui, HWND parent) {
    auto peer = std::make_unique<NativeControl>(control, ui, parent);
    // The handle is read before std::move hands the peer over.
    const HWND hwnd = peer->Handle();
    // Later siblings lie above earlier ones, as the form's designer stacks them.
    if (parent != nullptr) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    control.AttachPeer(std::move(peer));
    for (Control* child : control.Children()) CreateTree(*child, ui, hwnd);
}

std::wstring NativeControl::NativeText() const {
    if (control_.Kind() == ControlKind::Memo) {
        std::wstring text;
        // Each line is followed by CR LF, as a multiline edit breaks lines. For example, lines "a"
        // and "b" give "a\r\nb\r\n".
        for (const auto& line : static_cast<const Memo&>(control_).Lines()) text += line + L"\r\n";
        return text;
    }
    return control_.Caption();
}

// Refresh can set off itself: SetWindowPos and MoveWindow send WM_MOVE and WM_SIZE, and
// SetWindowTextW sends EN_CHANGE. refreshing_ makes the handlers and any nested Refresh do nothing
// until it ends.
void NativeControl::Refresh() {
    if (hwnd_ == nullptr || refreshing_) return;
    refreshing_ = true;
    const Rect& bounds = control_.Bounds();
    if (control_.Kind() == ControlKind::Form) {
        const auto& form = static_cast<const Form&>(control_);
        // Form bounds hold the client size in 96-DPI units. They are scaled to pixels and grown by
        // the frame for the current DPI. The form's Left and Top are used as given, without
        // scaling.
        RECT outer{0, 0, ui_.Scale(bounds.width), ui_.Scale(bounds.height)};
        AdjustWindowRectForDpi(outer, kFormStyle, WS_EX_CONTROLPARENT, ui_.Dpi());
        SetWindowPos(hwnd_, nullptr, form.Left(), form.Top(), outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // A child's bounds are all in 96-DPI units, relative to the parent.
        MoveWindow(hwnd_, ui_.Scale(bounds.left), ui_.Scale(bounds.top), ui_.Scale(bounds.width),
                   ui_.Scale(bounds.height), TRUE);
        // SW_SHOWNA shows the control without activating it.
        ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
    }
    const std::wstring text = NativeText();
    const int length = GetWindowTextLengthW(hwnd_);
    // Room for the terminating null, which resize then drops.
    std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd_, shown.data(), length + 1);
    shown.resize(static_cast<std::size_t>(length));
    // Text is written only when it differs, so an edit keeps its caret and sends no needless
    // EN_CHANGE.
    if (shown != text) SetWindowTextW(hwnd_, text.c_str());
    EnableWindow(hwnd_, control_.Enabled());
    // FALSE asks for no redraw here; the InvalidateRect at the end repaints everything once.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(ui_.FontFor(control_.ControlFont())), FALSE);
    if (control_.Kind() == ControlKind::Edit) {
        SendMessageW(hwnd_, EM_SETREADONLY, static_cast<const Edit&>(control_).ReadOnly() ? TRUE : FALSE, 0);
    } else if (control_.Kind() == ControlKind::CheckBox) {
        SendMessageW(hwnd_, BM_SETCHECK, static_cast<CheckBox&>(control_).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    } else if (control_.Kind() == ControlKind::RadioButton) {
        SendMessageW(hwnd_, BM_SETCHECK, static_cast<RadioButton&>(control_).Checked() ? BST_CHECKED : BST_UNCHECKED,
                     0);
    } else if (control_.Kind() == ControlKind::Button) {
        // Only the default bit is touched, so the button keeps its other style bits.
        SetStyleBits(hwnd_, BS_DEFPUSHBUTTON,
                     static_cast<const Button&>(control_).IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    }
    if (control_.Kind() == ControlKind::Label) {
        // SS_LEFT and SS_LEFTNOWORDWRAP are values within SS_TYPEMASK, not separate flags, so the
        // whole type field is replaced.
        SetStyleBits(hwnd_, SS_TYPEMASK, control_.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP);
    } else if (control_.Kind() == ControlKind::CheckBox || control_.Kind() == ControlKind::RadioButton) {
        SetStyleBits(hwnd_, BS_MULTILINE, control_.WordWrap() ? BS_MULTILINE : 0);
    }
    if (control_.Kind() == ControlKind::ProgressBar) {
        // Moving only while shown: a hidden marquee would still tick.
        SendMessageW(hwnd_, PBM_SETMARQUEE, control_.Visible() ? TRUE : FALSE, 30);
    } else if (control_.Kind() == ControlKind::Form) {
        ShowBusyReason(static_cast<const Form&>(control_).BusyReason());
    }
    if (tree_ != nullptr) {
        // The indent is given in 96-DPI units.
        tree_->SetIndent(ui_.Scale(static_cast<const ShellTreeView&>(control_).Indent()));
        tree_->ShowSelection();
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
    refreshing_ = false;
}

// The system is told only when the reason changes. An empty reason removes the block that
// WM_QUERYENDSESSION relies on.
void NativeControl::ShowBusyReason(const std::wstring& reason) {
    if (reason == busyReason_) return;
    busyReason_ = reason;
    if (reason.empty()) {
        ShutdownBlockReasonDestroy(hwnd_);
    } else {
        ShutdownBlockReasonCreate(hwnd_, reason.c_str());
    }
}

void NativeControl::TakeFocus() {
    // Skipped when the window already has the focus, so no new WM_KILLFOCUS and WM_SETFOCUS pair
    // is sent.
    if (hwnd_ != nullptr && control_.Usable() && GetFocus() != hwnd_) SetFocus(hwnd_);
}

// An edit left at the system colour gets the window colour. Any other control takes the first
// colour set on itself or an ancestor, and otherwise the button face. For example, a label at the
// system colour in a panel set to 0xFFFFFF comes out white.
COLORREF NativeControl::Background() const {
    if (control_.Kind() == ControlKind::Edit && control_.Color() == kSystemColor) return GetSysColor(COLOR_WINDOW);
    for (const Control* control = &control_; control != nullptr; control = control->Parent()) {
        if (control->Color() != kSystemColor) return ToColorRef(control->Color());
    }
    return GetSysColor(COLOR_BTNFACE);
}

// A cursor set for the whole screen wins over the control's own. False, for Default, lets the
// default handling set the cursor.
bool NativeControl::SetCursorFor(Control& control) {
    const Cursor screen = ui_.ScreenState().ScreenCursor();
    const Cursor cursor = screen != Cursor::Default ? screen : control.ControlCursor();
    const LPCWSTR resource = CursorResource(cursor);
    if (resource == nullptr) return false;
    SetCursor(LoadCursorW(nullptr, resource));
    return true;
}

// A hot link gets the hot-light colour, and otherwise the font's colour when one is set. Without
// either, the DC's text colour is left as it is. The returned brush fills the child's background.
LRESULT NativeControl::ColorChild(HDC dc, HWND child) {
    NativeControl* peer = FromHandle(child);
    const COLORREF background = peer != nullptr ? peer->Background() : Background();
    if (peer != nullptr) {
        std::uint32_t color = peer->control_.ControlFont().color;
        if (peer->control_.Kind() == ControlKind::LinkLabel && peer->hot_) {
            SetTextColor(dc, GetSysColor(COLOR_HOTLIGHT));
        } else if (color != kSystemColor) {
            SetTextColor(dc, ToColorRef(color));
        }
    }
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(ui_.BrushFor(background));
}

void NativeControl::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, ui_.BrushFor(Background()));
    // A panel's edge line is one pixel high, in the shadow colour. Any value other than None and
    // Top puts it at the bottom.
    if (control_.Kind() == ControlKind::Panel) {
        const auto line = static_cast<const Panel&>(control_).EdgeLine();
        if (line != Panel::Line::None) {
            RECT edge = client;
            if (line == Panel::Line::Top) {
                edge.bottom = edge.top + 1;
            } else {
                edge.top = edge.bottom - 1;
            }
            FillRect(dc, &edge, ui_.BrushFor(GetSysColor(COLOR_3DSHADOW)));
        }
    }
    if (picture_ != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, picture_);
        // The picture is drawn at its size scaled for the DPI and centred. For example, a scaled
        // width of 96 in a client 200 wide starts at x = 52.
        const int width = ui_.Scale(pictureSize_.cx);
        const int height = ui_.Scale(pictureSize_.cy);
        // AC_SRC_ALPHA blends by the bitmap's own per-pixel alpha, and the constant alpha of 255
        // leaves that unchanged.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, (client.right - width) / 2, (client.bottom - height) / 2, width, height, source, 0, 0,
                      pictureSize_.cx, pictureSize_.cy, blend);
        SelectObject(source, old);
        DeleteDC(source);
    }
    EndPaint(hwnd_, &paint);
}

// Serves every container. The cases from WM_CLOSE to WM_DPICHANGED are form behaviour; most check
// the kind, and WM_TIMER and WM_DPICHANGED do not.
LRESULT NativeControl::HandleContainer(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            return ColorChild(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_COMMAND:
            // A command from a window with no peer is not taken here and goes to the default
            // handling.
            if (NativeControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                Control& subject = child->control_;
                const WORD code = HIWORD(wParam);
                if (code == BN_CLICKED) {
                    ui_.Guarded([&] {
                        if (subject.Kind() == ControlKind::Button) static_cast<Button&>(subject).Click();
                        if (subject.Kind() == ControlKind::CheckBox) static_cast<CheckBox&>(subject).Click();
                        if (subject.Kind() == ControlKind::RadioButton) static_cast<RadioButton&>(subject).Click();
                        return true;
                    });
                } else if (code == EN_CHANGE && subject.Kind() == ControlKind::Edit && !child->refreshing_) {
                    const int length = GetWindowTextLengthW(child->hwnd_);
                    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
                    GetWindowTextW(child->hwnd_, text.data(), length + 1);
                    text.resize(static_cast<std::size_t>(length));
                    child->refreshing_ = true;
                    static_cast<Edit&>(subject).SetText(text);
                    child->refreshing_ = false;
                }
                // Any command from a child with a peer counts as handled, whatever its code.
                return 0;
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            // Only children with a tree helper answer notifications; those from any other window
            // get the default handling.
            if (NativeControl* child = FromHandle(header->hwndFrom); child != nullptr && child->tree_ != nullptr) {
                return child->tree_->Notify(*header);
            }
            break;
        }
        case WM_SETCURSOR:
            // Only over the container itself: its children show their own cursor.
            if (reinterpret_cast<HWND>(wParam) == hwnd_ && LOWORD(lParam) == HTCLIENT && SetCursorFor(control_)) {
                return TRUE;
            }
            break;
        case WM_CLOSE:
            if (control_.Kind() == ControlKind::Form) {
                // Returning 0 keeps DefWindowProcW from destroying the window, so Form::Close
                // decides what closing means.
                ui_.Guarded([&] { return static_cast<Form&>(control_).Close(); });
                return 0;
            }
            break;
        case WM_QUERYENDSESSION:
            // Logging off now would end the setup half-way; the system shows
            // the reason given while the form is busy and lets the user wait.
            if (control_.Kind() == ControlKind::Form && !static_cast<Form&>(control_).BusyReason().empty()) {
                return FALSE;
            }
            break;
        case WM_ACTIVATE:
            // Back from another window or a message box: the focus returns to
            // the control that had it, not to the frame.
            if (control_.Kind() == ControlKind::Form && LOWORD(wParam) != WA_INACTIVE) {
                if (Control* focused = static_cast<Form&>(control_).FocusedControl();
                    focused != nullptr && focused->Usable() && focused->Peer() != nullptr) {
                    // Relies on every peer being a NativeControl.
                    SetFocus(static_cast<NativeControl*>(focused->Peer())->Handle());
                    return 0;
                }
            }
            break;
        case WM_MOVE:
            // The form's screen position follows the user's move. refreshing_ also stops the
            // Refresh that SetPosition may set off, and skips the WM_MOVE caused by Refresh
            // itself.
            if (control_.Kind() == ControlKind::Form && !refreshing_) {
                RECT window;
                GetWindowRect(hwnd_, &window);
                refreshing_ = true;
                static_cast<Form&>(control_).SetPosition(window.left, window.top);
                refreshing_ = false;
            }
            break;
        case WM_TIMER:
            // Passes the timer id to the UI object.
            ui_.OnTimerMessage(wParam);
            return 0;
        case WM_SIZE:
            // The user resized the window: the aligned controls follow.
            if (control_.Kind() == ControlKind::Form && wParam != SIZE_MINIMIZED && !refreshing_) {
                refreshing_ = true;
                control_.SetBounds({0, 0, MulDiv(LOWORD(lParam), 96, static_cast<int>(ui_.Dpi())),
                                    MulDiv(HIWORD(lParam), 96, static_cast<int>(ui_.Dpi()))});
                refreshing_ = false;
            }
            break;
        case WM_DPICHANGED: {
            // The controls take their sizes at the new scale; the window takes
            // the rectangle the system suggests, even when this arrives while
            // the window is being moved by its own refresh.
            ui_.SetDpi(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            const bool wasRefreshing = refreshing_;
            refreshing_ = true;
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            static_cast<Form&>(control_).SetPosition(suggested->left, suggested->top);
            // Restores the earlier value instead of clearing it, so a Refresh that is still
            // running keeps its guard.
            refreshing_ = wasRefreshing;
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT NativeControl::HandleChild(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS:
            // Records the focused control in the form, so WM_ACTIVATE can give it back. The
            // message still reaches the control.
            if (Form* form = control_.OwnerForm(); form != nullptr && control_.CanFocus()) form->FocusControl(control_);
            break;
        case WM_SETCURSOR:
            // Any client-area hit counts, since the mouse is over this child itself.
            if (LOWORD(lParam) == HTCLIENT && SetCursorFor(control_)) return TRUE;
            break;
        case WM_MOUSEMOVE:
            if (control_.Kind() == ControlKind::LinkLabel && !hot_) {
                hot_ = true;
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
                TrackMouseEvent(&track);
                InvalidateRect(hwnd_, nullptr, TRUE);
            }
            break;
        case WM_MOUSELEAVE:
            // Only a link asks for WM_MOUSELEAVE, through TrackMouseEvent.
            hot_ = false;
            InvalidateRect(hwnd_, nullptr, TRUE);
            break;
        case WM_LBUTTONDOWN:
            // A link acts as a button does: pressed on it and released on it.
            if (control_.Kind() == ControlKind::LinkLabel) {
                // The capture makes the release arrive here even when it happens off the link.
                pressed_ = true;
                SetCapture(hwnd_);
                return 0;
            }
            // Remembers the caption at the first press, to compare it with the caption at a double
            // click.
            captionAtPress_ = control_.Caption();
            break;
        case WM_LBUTTONDBLCLK:
            // The second click of a double click belongs to the button the
            // first one pressed, not to one that took its place meanwhile
            // ("Instalar!" where "Avançar >" was).
            if (control_.Kind() == ControlKind::Button &&
                WithoutAccelerator(control_.Caption()) != WithoutAccelerator(captionAtPress_)) {
                // The swallowed click never reaches the button, so it sends no BN_CLICKED for it.
                return 0;
            }
            captionAtPress_ = control_.Caption();
            break;
        case WM_CAPTURECHANGED:
            pressed_ = false;
            break;
        case WM_LBUTTONUP:
            if (control_.Kind() == ControlKind::LinkLabel) {
                const bool pressedHere = pressed_;
                if (pressedHere) ReleaseCapture();
                RECT client;
                GetClientRect(hwnd_, &client);
                // Signed shorts keep positions left of or above the link negative while it holds
                // the capture.
                const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (pressedHere && PtInRect(&client, at)) {
                    ui_.Guarded([&] {
                        static_cast<LinkLabel&>(control_).Click();
                        return true;
                    });
                }
                return 0;
            }
            break;
        case WM_GETDLGCODE:
            // Enter, Esc and Tab are the form's to handle.
            if (control_.Kind() == ControlKind::Memo) return DLGC_WANTARROWS;
            break;
        default:
            break;
    }
    // Everything not handled above goes on to the system control, down the subclass chain.
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

}  // namespace oru::ui::win32
