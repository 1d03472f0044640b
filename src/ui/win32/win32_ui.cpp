/*
 * Shows the widget layer's forms through Win32: Show and ShowModal create the windows,
 * PumpUntilClosed runs the message loop, and PreTranslate first turns keys into the form's
 * PressKey and Alt with a letter into button clicks. Other threads hand work in through Post,
 * which queues a heap-held action to a message-only window that runs it in the loop. Event
 * handlers, timer ticks and posted actions run under Guarded, which shows escaping errors. form_
 * is the form that key input and message boxes belong to; fonts and brushes are cached until the
 * destructor frees them.
 */
#include "ui/win32/win32_ui.h"

#include <commctrl.h>

#include <exception>
#include <functional>
#include <memory>

#include "support/utf8_text.h"
#include "ui/texts.h"
#include "ui/win32/create_windows.h"
#include "ui/win32/dpi.h"
#include "ui/win32/handle_of.h"
#include "ui/win32/message_box_style.h"
#include "ui/win32/text_measure.h"

namespace oru::ui::win32 {

// A font as asked for, the DPI it was made at and its GDI handle, deleted by the destructor.
struct Win32Ui::CachedFont {
    Font font;
    UINT dpi;
    HFONT handle;
};

namespace {

// Only the first '&' counts, and a trailing '&' never matches. Given a character in a pointer's
// low word instead of a string, CharUpperW uppercases that one character, so the match ignores
// case.
bool IsAccelerator(const std::wstring& caption, wchar_t key) {
    const auto at = caption.find(L'&');
    return at != std::wstring::npos && at + 1 < caption.size() &&
           CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(caption[at + 1]))) ==
               CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(key)));
}

// Depth first in child order: the first usable button with a matching accelerator wins, even one
// nested in a panel.
Button* FindAccelerated(Control& parent, wchar_t key) {
    for (Control* child : parent.Children()) {
        if (child->Kind() == ControlKind::Button && child->Usable() && IsAccelerator(child->Caption(), key)) {
            return static_cast<Button*>(child);
        }
        if (Button* found = FindAccelerated(*child, key)) return found;
    }
    return nullptr;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[16];
    // Names longer than the buffer are cut; a failed call gives an empty string.
    return GetClassNameW(window, name, 16) > 0 ? name : L"";
}

// The message's lParam carries a PostedAction made by Post, owned by whoever takes the message off
// the queue.
constexpr UINT kRunPosted = WM_APP + 1;
constexpr wchar_t kPostClass[] = L"OruPosted";

using PostedAction = std::function<void()>;

LRESULT CALLBACK PostedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunPosted) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Owned from the start, the action is freed on every path, also when no Win32Ui is attached.
    const std::unique_ptr<PostedAction> action(reinterpret_cast<PostedAction*>(lParam));
    // The user data is set just after creation; a message arriving before that finds null and its
    // action is only deleted.
    if (auto* ui = reinterpret_cast<Win32Ui*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        ui->Guarded([&] {
            (*action)();
            return true;
        });
    }
    return 0;
}

HWND CreatePostWindow(HINSTANCE instance, Win32Ui& ui) {
    WNDCLASSEXW windowClass{sizeof windowClass};
    // The class is registered once per instance; later objects reuse it.
    if (!GetClassInfoExW(instance, kPostClass, &windowClass)) {
        windowClass.lpfnWndProc = PostedProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kPostClass;
        RegisterClassExW(&windowClass);
    }
    // HWND_MESSAGE makes a message-only window: never shown, it only receives what is sent or
    // posted to it.
    HWND window = CreateWindowExW(0, kPostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&ui));
    return window;
}

// Children first, so that each window is destroyed by its own peer.
void ReleaseWindows(Control& control) {
    for (Control* child : control.Children()) ReleaseWindows(*child);
    control.AttachPeer(nullptr);
}

}  // namespace

Win32Ui::Win32Ui(HINSTANCE instance, Screen& screen, std::wstring title)
    : instance_(instance), screen_(screen), title_(std::move(title)), dpi_(SystemDpi()) {
    // These classes must be registered before any tree view or progress bar window is made.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    postWindow_ = CreatePostWindow(instance, *this);
    screen_.OnChanged = [] {
        // Show the new screen cursor at once, not only at the next mouse move.
        POINT point;
        GetCursorPos(&point);
        SetCursorPos(point.x, point.y);
    };
}

Win32Ui::~Win32Ui() {
    screen_.OnChanged = nullptr;
    // Actions posted too late to run are dropped, not leaked.
    MSG late;
    // Only this window's kRunPosted messages are removed; each lParam is an action that will never
    // run.
    while (PeekMessageW(&late, postWindow_, kRunPosted, kRunPosted, PM_REMOVE)) {
        delete reinterpret_cast<PostedAction*>(late.lParam);
    }
    DestroyWindow(postWindow_);
    for (auto& font : fonts_) DeleteObject(font->handle);
    for (auto& [color, brush] : brushes_) DeleteObject(brush);
}

void Win32Ui::Show(Form& form, const std::vector<Timer*>& timers) {
    form_ = &form;
    CreateWindows(form, *this, nullptr);
    const HWND hwnd = HandleOf(form);
    // The monitor the window was created on may have a DPI of its own.
    SetDpi(WindowDpi(hwnd));

    // The window's outer size, for centring on the whole desktop.
    RECT window;
    GetWindowRect(hwnd, &window);
    const Rect desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // For example, a desktop at left -1920 and 3840 wide with a window 600 wide gives x = -1920 +
    // (3840 - 600) / 2 = -300.
    form.SetPosition(desktop.left + (desktop.width - (window.right - window.left)) / 2,
                     desktop.top + (desktop.height - (window.bottom - window.top)) / 2);

    timers_ = timers;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer* timer = timers_[i];
        // Ids start at 1, so OnTimerMessage indexes timers_ with id - 1 and 0 stays unused.
        const UINT_PTR id = i + 1;
        // A later change of Enabled starts or kills the timer on the form's window; SetTimer with
        // an id already running replaces that timer, interval included.
        timer->OnEnabledChanged = [hwnd, id, timer](bool enabled) {
            if (enabled) {
                SetTimer(hwnd, id, timer->Interval(), nullptr);
            } else {
                KillTimer(hwnd, id);
            }
        };
        if (timer->Enabled()) SetTimer(hwnd, id, timer->Interval(), nullptr);
    }
    form.OnClosed = [hwnd] { DestroyWindow(hwnd); };
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    // Focus goes to the first tab stop only when no control holds it yet.
    if (Control* first = form.FocusedControl(); first == nullptr) {
        const auto stops = form.TabStops();
        if (!stops.empty()) form.FocusControl(*stops.front());
    }
}

void Win32Ui::Post(std::function<void()> action) {
    auto* posted = new PostedAction(std::move(action));
    // A full queue empties as the window's thread works on; a result lost
    // would leave the wizard waiting for it for ever.
    for (int attempt = 0; !PostMessageW(postWindow_, kRunPosted, 0, reinterpret_cast<LPARAM>(posted)); ++attempt) {
        if (postWindow_ == nullptr || attempt == 100) {
            delete posted;
            return;
        }
        Sleep(20);
    }
}

void Win32Ui::OnTimerMessage(UINT_PTR id) {
    // Ids outside 1 to the count of timers are ignored.
    if (id >= 1 && id <= timers_.size()) {
        Guarded([&] {
            timers_[id - 1]->Tick();
            return true;
        });
    }
}

bool Win32Ui::PreTranslate(MSG& message) {
    // Only while a form is open, and only for its window or its descendants; all other messages
    // are dispatched as usual.
    if (form_ == nullptr || form_->Closed()) return false;
    const HWND formWindow = HandleOf(*form_);
    if (message.hwnd != formWindow && !IsChild(formWindow, message.hwnd)) return false;
    if (message.message == WM_KEYDOWN) {
        // Returning what PressKey returns lets a key the form does not use reach the focused
        // control.
        switch (message.wParam) {
            case VK_RETURN:
                return form_->PressKey(Key::Enter);
            case VK_SPACE:
                return form_->PressKey(Key::Space);
            case VK_ESCAPE:
                return form_->PressKey(Key::Escape);
            case VK_TAB:
                // GetKeyState's result is negative while Shift is held down.
                return form_->PressKey(GetKeyState(VK_SHIFT) < 0 ? Key::ShiftTab : Key::Tab);
            case VK_DOWN:
            case VK_RIGHT:
                return form_->PressKey(Key::NextInGroup);
            case VK_UP:
            case VK_LEFT:
                return form_->PressKey(Key::PreviousInGroup);
            default:
                return false;
        }
    }
    if (message.message == WM_SYSCHAR) {
        // WM_SYSCHAR carries the character typed with Alt.
        if (Button* button = FindAccelerated(*form_, static_cast<wchar_t>(message.wParam))) {
            button->Click();
            return true;
        }
    }
    return false;
}

bool Win32Ui::PumpUntilClosed(const Form& form, const Form* owner) {
    MSG message;
    while (!form.Closed() && (owner == nullptr || !owner->Closed())) {
        // GetMessageW gives 0 on WM_QUIT and -1 on an error; either way the loop stops here.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            // Left for the outer loop, which ends the program.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        // A message PreTranslate consumed is not dispatched; after an error Guarded returns true,
        // so that message is dropped too.
        if (Guarded([&] { return PreTranslate(message); })) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

int Win32Ui::ShowModal(Form& form) {
    // The shown form is remembered and restored afterwards, so modal dialogs can nest.
    Form* const owner = form_;
    const HWND ownerWindow = owner != nullptr ? HandleOf(*owner) : nullptr;
    CreateWindows(form, *this, ownerWindow);
    // Texts are fitted before the window's size is read for centring.
    FitTexts(form, Win32TextMeasure(*this));
    const HWND hwnd = HandleOf(form);
    RECT window;
    GetWindowRect(hwnd, &window);
    // Centred on the primary screen, unlike Show, which uses the whole virtual desktop.
    form.SetPosition((GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);

    form_ = &form;
    // While disabled the owner takes no input; the loop below still serves its messages.
    if (ownerWindow != nullptr) EnableWindow(ownerWindow, FALSE);
    // Shown as OnShow leaves it, not as it was a moment before.
    Guarded([&] {
        if (form.OnShow) form.OnShow();
        return true;
    });
    ShowWindow(hwnd, SW_SHOWNORMAL);
    if (Control* focused = form.FocusedControl(); focused != nullptr && focused->Peer() != nullptr) {
        SetFocus(HandleOf(*focused));
    }
    PumpUntilClosed(form, owner);
    // The program's window closed under the dialog (closed from outside),
    // taking the dialog's windows with it: the dialog ends as by its close box.
    if (!form.Closed()) form.Close();

    // The owner is enabled first, so that it is the window activated next.
    if (ownerWindow != nullptr) EnableWindow(ownerWindow, TRUE);
    form_ = owner;
    // A form closed with Free has its windows released child first; any other form only has its
    // window hidden, and kept.
    if (form.ClosedWith() == CloseAction::Free) {
        ReleaseWindows(form);
    } else {
        ShowWindow(hwnd, SW_HIDE);
    }
    if (ownerWindow != nullptr) SetActiveWindow(ownerWindow);
    return form.ModalResult();
}

void Win32Ui::RunUntilClosed(const Form& form) {
    PumpUntilClosed(form, nullptr);
    // The form and its timers may go before this object does.
    for (Timer* timer : timers_) timer->OnEnabledChanged = nullptr;
    timers_.clear();
    form_ = nullptr;
}

bool Win32Ui::Guarded(const std::function<bool()>& action) {
    try {
        return action();
    } catch (const std::exception& error) {
        ShowMessage(MessageKind::Error, support::Utf8ToWide(error.what()));
    } catch (...) {
        ShowMessage(MessageKind::Error, texts::kUnexpectedError);
    }
    // Any exception, standard or not, ends in an error message, and the true returned then counts
    // the event as handled.
    return true;
}

// The program's own message boxes: dialogs of this thread owned by its window.
void Win32Ui::CloseMessages() {
    // A sink set by SendMessagesTo takes the call instead; without a form there is no owner to
    // search for.
    if (messageSink_ != nullptr) return messageSink_->CloseMessages();
    if (form_ == nullptr) return;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM owner) CALLBACK -> BOOL {
            // Only dialog-class windows owned directly by the form's window are ended, with IDOK;
            // other windows of the thread are left alone.
            if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) && ClassOf(window) == L"#32770") {
                EndDialog(window, IDOK);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(HandleOf(*form_)));
}

void Win32Ui::ShowMessage(MessageKind kind, const std::wstring& text) {
    if (messageSink_ != nullptr) return messageSink_->ShowMessage(kind, text);
    HWND owner = form_ != nullptr ? HandleOf(*form_) : nullptr;
    // With no form the box has no owner window.
    MessageBoxW(owner, text.c_str(), title_.c_str(), MessageBoxStyle(kind));
}

HFONT Win32Ui::FontFor(const Font& font) {
    // A linear search in which a match needs the current DPI as well, so after a DPI change the
    // fonts are made again and the old handles stay until the destructor.
    for (const auto& cached : fonts_) {
        const Font& f = cached->font;
        if (cached->dpi == dpi_ && f.name == font.name && f.height == font.height && f.bold == font.bold &&
            f.underline == font.underline) {
            return cached->handle;
        }
    }
    LOGFONTW log{};
    // A negative height asks for the character height, internal leading left out, in pixels at the
    // current DPI; height 9 at 144 dpi gives MulDiv's 13.5 rounded to 14, so -14.
    log.lfHeight = -Scale(font.height);
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfUnderline = font.underline ? TRUE : FALSE;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = CLEARTYPE_QUALITY;
    // A longer face name is cut to LF_FACESIZE - 1 characters plus the terminator.
    lstrcpynW(log.lfFaceName, font.name.c_str(), LF_FACESIZE);
    fonts_.push_back(std::make_unique<CachedFont>(CachedFont{font, dpi_, CreateFontIndirectW(&log)}));
    return fonts_.back()->handle;
}

HBRUSH Win32Ui::BrushFor(COLORREF color) {
    // One brush per distinct colour, kept until the destructor.
    for (const auto& [cached, brush] : brushes_) {
        if (cached == color) return brush;
    }
    brushes_.emplace_back(color, CreateSolidBrush(color));
    return brushes_.back().second;
}

void Win32Ui::SetDpi(UINT dpi) {
    dpi_ = dpi;
    // Needs form_ set, as Show does before calling; the walk covers the whole control tree without
    // recursion, refreshing each control that has a peer, and then fits the captions to the new
    // fonts.
    std::vector<Control*> pending{form_};
    while (!pending.empty()) {
        Control* control = pending.back();
        pending.pop_back();
        if (control->Peer() != nullptr) control->Peer()->Refresh();
        for (Control* child : control->Children()) pending.push_back(child);
    }
    FitTexts(*form_, Win32TextMeasure(*this));
}

}  // namespace oru::ui::win32
