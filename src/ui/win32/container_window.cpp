/*
 * Gives every container window one registered class whose procedure passes each message to the
 * NativeWindow peer that FromHandle finds for the handle, and handles what a container does for
 * its children. Class() registers the class before the window is created, and ContainerProc links
 * the peer to the handle at WM_NCCREATE, so WindowProc sees nearly the whole life of the window.
 * WindowProc paints the background, sets the colours of child controls, and hands each child's
 * WM_COMMAND and WM_NOTIFY to that child's own peer. Any message it does not take goes to
 * DefWindowProcW.
 */
#include "ui/win32/container_window.h"

#include "ui/win32/win32_ui.h"

namespace oru::ui::win32 {

// Declared ahead so that RegisterContainerClass can name it as the class procedure.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// Registers the class once per instance: when GetClassInfoExW already finds it, later calls return
// at once. CS_HREDRAW and CS_VREDRAW repaint the whole client area on every resize.
void RegisterContainerClass(HINSTANCE instance) {
    // The brace initialiser sets cbSize, the first member, and zeroes the rest.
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

}  // namespace

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message that carries the lpCreateParams given to CreateWindowExW;
    // the peer passed there is stored in the window's user data.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* peer = static_cast<NativeWindow*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
        // Setting hwnd_ here, before CreateWindowExW returns, lets the peer answer creation
        // messages through DefWindowProcW(hwnd_, ...).
        peer->hwnd_ = hwnd;
    }
    NativeWindow* peer = NativeWindow::FromHandle(hwnd);
    // Messages that arrive while no peer is linked get the default handling.
    if (peer == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    // A virtual call, so a derived window such as the form sees each message first and passes on
    // what it leaves.
    return peer->WindowProc(message, wParam, lParam);
}

WindowClass ContainerWindow::Class() const {
    RegisterContainerClass(ui_.Instance());
    // WS_CLIPCHILDREN keeps the background fill off the children. WS_EX_CONTROLPARENT lets Tab
    // navigation go down into the children.
    return {kContainerClass, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
}

LRESULT ContainerWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased. OnPaint fills it once, so it is not
            // painted twice per frame.
            return 1;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            // The brush handle returned is what the system paints the child's background with.
            return OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_COMMAND:
            // The high word of wParam is the notification code and lParam is the child's handle.
            // Commands the peer takes return 0; the rest go to the default handling.
            if (OnChildCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return 0;
            break;
        case WM_NOTIFY:
            // An empty result means the sending child's peer did not answer, so the default
            // handling runs.
            if (const auto result = OnChildNotify(*reinterpret_cast<NMHDR*>(lParam))) return *result;
            break;
        case WM_SETCURSOR:
            // wParam is the window under the mouse and the low word of lParam the hit-test code.
            if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
            break;
        case WM_GETOBJECT:
            if (const auto object = OnGetObject(wParam, lParam)) return *object;
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// With WM_ERASEBKGND suppressed, this fill is the only background the container gets. PaintOver
// then draws over it for derived windows.
void ContainerWindow::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd_, &paint);
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, ui_.BrushFor(Background()));
    PaintOver(dc, client);
    EndPaint(hwnd_, &paint);
}

LRESULT ContainerWindow::OnCtlColor(HDC dc, HWND child) {
    // A child with a peer is coloured by its own background and text colour. A child without one
    // takes the container's background and keeps the text colour the DC already has.
    const NativeWindow* peer = FromHandle(child);
    const COLORREF background = peer != nullptr ? peer->Background() : Background();
    if (peer != nullptr) {
        if (const auto text = peer->TextColor()) SetTextColor(dc, *text);
    }
    // SetBkColor covers the cells behind the text, and the returned brush fills the rest of the
    // child.
    SetBkColor(dc, background);
    return reinterpret_cast<LRESULT>(ui_.BrushFor(background));
}

// True as soon as the child has a peer, so the command counts as handled whatever OnCommand does
// with it.
bool ContainerWindow::OnChildCommand(HWND child, WORD code) {
    NativeWindow* peer = FromHandle(child);
    if (peer == nullptr) return false;
    peer->OnCommand(code);
    return true;
}

// Returns nullopt when no peer owns the sender; otherwise it returns whatever the peer's OnNotify
// returns, which may itself be empty.
std::optional<LRESULT> ContainerWindow::OnChildNotify(NMHDR& header) {
    NativeWindow* peer = FromHandle(header.hwndFrom);
    if (peer == nullptr) return std::nullopt;
    return peer->OnNotify(header);
}

// Only over the container itself: its children show their own cursor.
bool ContainerWindow::OnSetCursor(HWND over, WORD hitTest) {
    // False leaves the cursor to DefWindowProcW, which shows the class's arrow.
    return over == hwnd_ && hitTest == HTCLIENT && ShowControlCursor();
}

}  // namespace oru::ui::win32
