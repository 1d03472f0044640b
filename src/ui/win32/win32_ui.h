#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/page_control.h"
#include "ui/win32/theme_colors.h"

// Shows forms of the widget layer as real windows: every visible control is
// a child window with its text, user input goes through the same entry
// points a test calls, and timers tick from the message loop.
namespace oru::ui::win32 {

class Win32Ui final : public MessageBoxes, public ModalDialogs, public UiThread {
public:
    Win32Ui(HINSTANCE instance, Screen& screen, std::wstring title);
    ~Win32Ui() override;
    Win32Ui(const Win32Ui&) = delete;
    Win32Ui& operator=(const Win32Ui&) = delete;

    // Creates the windows of the form and its controls, binds the timers,
    // centres the form on the desktop and shows it.
    void Show(Form& form, const std::vector<Timer*>& timers);
    // Runs the message loop until form has closed; form need not be shown.
    void RunUntilClosed(const Form& form);
    // From now on the messages, those of errors that escape an event
    // handler included, go to sink instead of a message box.
    void SendMessagesTo(MessageBoxes& sink) { messageSink_ = &sink; }

    void ShowMessage(MessageKind kind, const std::wstring& text) override;
    void CloseMessages() override;
    // The action runs in the message loop, guarded as an event handler is.
    void Post(std::function<void()> action) override;
    // Over the shown form, which takes no input meanwhile; centred on the screen.
    int ShowModal(Form& form) override;

    // Used by the peers.
    HINSTANCE Instance() const { return instance_; }
    UINT Dpi() const { return dpi_; }
    int Scale(int pixelsAt96) const { return MulDiv(pixelsAt96, static_cast<int>(dpi_), 96); }
    // Rounded up, so that what is measured at this DPI never loses a pixel.
    int Unscale(int pixels) const { return (pixels * 96 + static_cast<int>(dpi_) - 1) / static_cast<int>(dpi_); }
    HFONT FontFor(const Font& font);
    HBRUSH BrushFor(COLORREF color);
    Screen& ScreenState() { return screen_; }
    // With high contrast on, the theme's colours replace the designed ones.
    bool HighContrast() const { return highContrast_; }
    // The user changed the theme or its colours: shown from now on.
    void ReadTheme() { highContrast_ = HighContrastOn(); }
    // Every control takes its bounds and font at the new scale, and its
    // caption the room it needs in that font.
    void SetDpi(UINT dpi);
    void OnTimerMessage(UINT_PTR id);
    // Runs an event handler the way the framework's default handler does: an
    // error that escapes it is shown in a message box, and the wizard goes on.
    // Returns what the action returned, or true after an error.
    bool Guarded(const std::function<bool()>& action);

private:
    bool PreTranslate(MSG& message);
    // Dispatches messages until the form or its owner has closed; false
    // when the program was told to quit.
    bool PumpUntilClosed(const Form& form, const Form* owner);

    HINSTANCE instance_;
    Screen& screen_;
    std::wstring title_;
    UINT dpi_ = 96;
    bool highContrast_ = HighContrastOn();
    // Receives the actions posted from other threads; lives as long as this.
    HWND postWindow_ = nullptr;
    Form* form_ = nullptr;
    MessageBoxes* messageSink_ = nullptr;
    std::vector<Timer*> timers_;
    struct CachedFont;
    std::vector<std::unique_ptr<CachedFont>> fonts_;
    std::vector<std::pair<COLORREF, HBRUSH>> brushes_;
};

}  // namespace oru::ui::win32
