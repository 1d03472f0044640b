#include "real_input.h"

#include <chrono>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// Time for the program to take the input before the next step looks.
void Settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

INPUT MouseAt(POINT at, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

POINT CentreOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void AddClick(std::vector<INPUT>& inputs, POINT at) {
    inputs.push_back(MouseAt(at, 0));
    inputs.push_back(MouseAt(at, MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(MouseAt(at, MOUSEEVENTF_LEFTUP));
}

void AddKey(std::vector<INPUT>& inputs, WORD key, std::initializer_list<WORD> held) {
    for (WORD modifier : held) inputs.push_back(Key(modifier, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    for (WORD modifier : held) inputs.push_back(Key(modifier, true));
}

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

}  // namespace

void ClickOn(HWND window) {
    std::vector<INPUT> inputs;
    AddClick(inputs, CentreOf(window));
    Send(inputs);
}

void DoubleClickOn(HWND window) {
    std::vector<INPUT> inputs;
    AddClick(inputs, CentreOf(window));
    AddClick(inputs, CentreOf(window));
    Send(inputs);
}

void DragOnto(POINT from, HWND to) {
    Send({MouseAt(from, 0), MouseAt(from, MOUSEEVENTF_LEFTDOWN), MouseAt(CentreOf(to), 0),
          MouseAt(CentreOf(to), MOUSEEVENTF_LEFTUP)});
}

void TypeKey(WORD key, std::initializer_list<WORD> held) {
    std::vector<INPUT> inputs;
    AddKey(inputs, key, held);
    Send(inputs);
}

void TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        for (const DWORD up : {0UL, static_cast<DWORD>(KEYEVENTF_KEYUP)}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

void ClickThenType(HWND window, WORD key, std::initializer_list<WORD> held) {
    std::vector<INPUT> inputs;
    AddClick(inputs, CentreOf(window));
    AddKey(inputs, key, held);
    Send(inputs);
}

}  // namespace e2e
