#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The retained widget layer: controls keep their state in members and fire
// their events whether or not a native window shows them. A native peer,
// when attached, mirrors every change and feeds user input back through the
// same entry points a test calls.
namespace oru::ui {

enum class Cursor { Default, HourGlass, HandPoint };

// Positions and sizes are in pixels at 96 dpi; peers scale them.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Colours as 0xRRGGBB; kSystemColor leaves the choice to the system theme.
inline constexpr std::uint32_t kSystemColor = 0xFF000000;

struct Font {
    std::wstring name = L"Segoe UI";
    int height = 11;  // pixels at 96 dpi
    bool bold = false;
    bool underline = false;
    std::uint32_t color = kSystemColor;
};

// How a control takes its place in its parent when the parent's size
// changes: docked to an edge (stretched along it), filling what the docked
// ones leave, or where it was put.
enum class Align { None, Top, Bottom, Left, Right, Client };

enum class ControlKind {
    Form,
    Panel,
    PageControl,
    TabSheet,
    Button,
    LinkLabel,
    CheckBox,
    RadioButton,
    Label,
    Edit,
    Memo,
    Picture,
    ShellTree,
    ProgressBar,
};

// A control's native counterpart.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    // The control changed; show its current state.
    virtual void Refresh() = 0;
    // The control has just been given the keyboard focus; show it there.
    virtual void TakeFocus() = 0;
};

class Form;

class Control {
public:
    Control(ControlKind kind, std::wstring name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind Kind() const { return kind_; }
    const std::wstring& Name() const { return name_; }
    // The native child window's id, by which a test or a tool finds the
    // control whatever its caption says; 0 for none.
    int Id() const { return id_; }
    void SetId(int id) { id_ = id; }

    Control* Parent() const { return parent_; }
    void SetParent(Control& parent);
    const std::vector<Control*>& Children() const { return children_; }
    Form* OwnerForm();

    const Rect& Bounds() const { return bounds_; }
    void SetBounds(Rect bounds);
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    Cursor ControlCursor() const { return cursor_; }
    void SetCursor(Cursor cursor);
    // A caption that takes more than one line when it does not fit in one.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    const Font& ControlFont() const { return font_; }
    void SetFont(Font font);
    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t color);
    void SetMargins(Margins margins) { margins_ = margins; }
    Align Alignment() const { return align_; }
    void SetAlign(Align align);
    // Space kept free inside the control's edges for its aligned children.
    const Margins& Padding() const { return padding_; }
    void SetPadding(Margins padding) { padding_ = padding; }
    // Places the aligned children in the control's current size.
    void Realign();

    // Position in the keyboard order among its siblings; -1 takes no focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    // Enabled and visible, and so are all its parents.
    bool Usable() const;
    // Can hold the keyboard focus: in the keyboard order, and usable.
    virtual bool CanFocus() const { return tabOrder_ >= 0 && Usable(); }
    // Tab and the first focus of a page stop here.
    virtual bool IsTabStop() const { return CanFocus(); }
    bool Focused() const;
    // Gives the control the keyboard focus, as a click or Tab would.
    void SetFocus();

    // What a screen reader calls the control where no text of its own names
    // it, and what it reads after the name.
    const std::wstring& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(std::wstring name);
    const std::wstring& AccessibleDescription() const { return accessibleDescription_; }
    void SetAccessibleDescription(std::wstring description);
    // A screen reader announces each new caption, once it has finished what
    // it is saying.
    bool AnnouncesCaption() const { return announcesCaption_; }
    void SetAnnouncesCaption(bool announces);

    ControlPeer* Peer() const { return peer_.get(); }
    void AttachPeer(std::unique_ptr<ControlPeer> peer);

protected:
    void Changed();

private:
    ControlKind kind_;
    std::wstring name_;
    int id_ = 0;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    Rect bounds_;
    std::wstring caption_;
    bool enabled_ = true;
    bool visible_ = true;
    Cursor cursor_ = Cursor::Default;
    bool wordWrap_ = false;
    Font font_;
    std::uint32_t color_ = kSystemColor;
    Margins margins_;
    Margins padding_;
    Align align_ = Align::None;
    int tabOrder_ = -1;
    std::wstring accessibleName_;
    std::wstring accessibleDescription_;
    bool announcesCaption_ = false;
    std::unique_ptr<ControlPeer> peer_;
};

using Event = std::function<void()>;

}  // namespace oru::ui
