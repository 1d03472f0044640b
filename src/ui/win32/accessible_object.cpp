/*
 * Answers WM_GETOBJECT for a window's client by wrapping the system's standard accessible object
 * in AnnotatedAccessible. The wrapper gives the annotation's name, description, role and state for
 * the window itself and forwards every other call to the standard object. oleacc is loaded on
 * first need and its two functions are looked up once; if either is missing, or the annotation
 * changes nothing, the message goes back to the system. The wrapper counts its references by hand,
 * starting at one, and deletes itself on the last Release.
 */
#include "ui/win32/accessible_object.h"

#include <oleacc.h>

#include <atomic>

#include "platform/win32/com_ptr.h"

namespace oru::ui::win32 {
namespace {

// Spelled out: the value the mingw-w64 import library gave was seen wrong.
constexpr IID kAccessibleInterface = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// oleacc.dll is no KnownDLL, so it is taken from the system folder when
// first needed rather than imported, where a planted copy could be loaded.
struct Oleacc {
    // Both stay null when the library or the function cannot be found, and AnnotatedClientObject
    // checks both before use.
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
};

const Oleacc& LoadOleacc() {
    // A function-local static, so the load and lookups run once, on the first call; the module is
    // never freed here.
    static const Oleacc oleacc = [] {
        Oleacc loaded;
        if (HMODULE module = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            loaded.createStandard = reinterpret_cast<decltype(&CreateStdAccessibleObject)>(
                reinterpret_cast<void*>(GetProcAddress(module, "CreateStdAccessibleObject")));
            loaded.lresultFromObject = reinterpret_cast<decltype(&LresultFromObject)>(
                reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
        }
        return loaded;
    }();
    return oleacc;
}

// CHILDID_SELF in a VT_I4 variant asks about the window itself; any other id names a child, which
// the standard object answers for.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Copies the text into a new BSTR that the caller then owns. A null out pointer is refused before
// anything is allocated.
HRESULT GiveText(const std::wstring& text, BSTR* out) {
    if (out == nullptr) return E_INVALIDARG;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The standard object of a window, answering for the window itself what
// the annotation says; everything else, its children included, is the
// standard object's.
class AnnotatedAccessible final : public IAccessible {
public:
    // Holds one reference to the standard object and shares the annotation, so the annotation
    // lives as long as any client holds this object.
    AnnotatedAccessible(platform::win32::ComPtr<IAccessible> standard, std::shared_ptr<const Annotation> annotation)
        : standard_(std::move(standard)), annotation_(std::move(annotation)) {}
    // Copying is ruled out because each instance keeps its own reference count.
    AnnotatedAccessible(const AnnotatedAccessible&) = delete;
    AnnotatedAccessible& operator=(const AnnotatedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        // It answers as itself only for IUnknown, IDispatch and IAccessible, adding a reference
        // for the caller as COM requires.
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
            IsEqualIID(iid, kAccessibleInterface)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The window and child enumeration a client asks for are the standard object's.
        return standard_->QueryInterface(iid, out);
    }
    // The count is atomic, so concurrent AddRef and Release calls do not lose an increment.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        // The destructor is private, so the last Release is the only way this object is destroyed.
        if (left == 0) delete this;
        return left;
    }

    // IDispatch is served entirely by the standard object.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argumentError);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // An empty annotated name leaves the standard name in place, and so does an empty
        // description below.
        if (IsSelf(child) && !annotation_->name.empty()) return GiveText(annotation_->name, name);
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (IsSelf(child) && !annotation_->description.empty()) {
            return GiveText(annotation_->description, description);
        }
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // A null role pointer is also handed to the standard object, so this code never writes
        // through it.
        if (!IsSelf(child) || !annotation_->role || role == nullptr) return standard_->get_accRole(child, role);
        // The variant is cleared before it is filled, so it carries only the annotated role as a
        // VT_I4.
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = *annotation_->role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The state starts from the standard answer; only a successful VT_I4 answer for the window
        // itself is edited.
        const HRESULT result = standard_->get_accState(child, state);
        if (SUCCEEDED(result) && IsSelf(child) && state->vt == VT_I4) {
            // For example, a standard state of FOCUSABLE|FOCUSED on a non-focusable panel loses
            // both bits, and extraState's bits are then added on top.
            if (!annotation_->focusable) state->lVal &= ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
            state->lVal |= annotation_->extraState;
        }
        return result;
    }

    // Parent, children, location, hit testing and navigation stay the standard object's, so the
    // tree a client walks is the system's own.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~AnnotatedAccessible() = default;

    platform::win32::ComPtr<IAccessible> standard_;
    std::shared_ptr<const Annotation> annotation_;
    // Starts at one, for the reference held by whoever creates the object.
    std::atomic<ULONG> references_{1};
};

}  // namespace

std::optional<LRESULT> AnnotatedClientObject(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                             const std::shared_ptr<const Annotation>& annotation) {
    // lParam is cut to 32 bits before the comparison, since the object id is a 32-bit value and
    // OBJID_CLIENT is negative. Other object ids, and annotations that change nothing, go to the
    // system.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !annotation->ChangesAnything()) return std::nullopt;
    const Oleacc& oleacc = LoadOleacc();
    // A missing library or function leaves the message to the system rather than failing it.
    if (oleacc.createStandard == nullptr || oleacc.lresultFromObject == nullptr) return std::nullopt;
    void* standard = nullptr;
    // On success the standard object comes back with one reference, which the wrapper then holds.
    if (FAILED(oleacc.createStandard(hwnd, OBJID_CLIENT, kAccessibleInterface, &standard))) return std::nullopt;
    // The result holds its own reference, or the object goes with ours.
    const platform::win32::ComPtr<AnnotatedAccessible> annotated(
        new AnnotatedAccessible(platform::win32::ComPtr<IAccessible>(static_cast<IAccessible*>(standard)), annotation));
    return oleacc.lresultFromObject(kAccessibleInterface, wParam, annotated.get());
}

}  // namespace oru::ui::win32
