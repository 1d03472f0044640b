/*
 * Implements Automation through COM late binding. Create finds the class by its ProgID and asks
 * for IDispatch. Each DispatchObject turns property gets, puts and one-argument method calls into
 * GetIDsOfNames followed by IDispatch::Invoke. A failing HRESULT becomes an AutomationError naming
 * the object and member; an object is named by the ProgID or the property it came from. VARIANTs
 * live in Variant, so the strings and references they own are freed on every exit, throws
 * included. The calling thread must already be in a COM apartment, which ComApartment provides.
 */
#include <windows.h>

#include "platform/win32/com_automation.h"

#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>

#include "platform/win32/com_ptr.h"
#include "support/utf8_text.h"

namespace oru::platform::win32 {
namespace {

[[noreturn]] void Fail(const std::wstring& what, HRESULT result) {
    char code[16];
    // Printed as 0x followed by eight uppercase hex digits, e.g. "App.Visible failed (0x…)".
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    throw AutomationError(support::WideToUtf8(what) + " failed (" + code + ")");
}

// A VARIANT that is cleared however the scope is left.
class Variant {
public:
    Variant() { VariantInit(&value_); }
    // VariantClear frees a BSTR or releases an IDispatch the variant holds. That is why each
    // caller puts its own allocation or reference into it.
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* get() { return &value_; }

private:
    VARIANT value_;
};

class DispatchObject final : public AutomationObject {
public:
    DispatchObject(ComPtr<IDispatch> dispatch, std::wstring name)
        : dispatch_(std::move(dispatch)), name_(std::move(name)) {}

    std::unique_ptr<AutomationObject> GetObject(const std::wstring& property) override {
        Variant result;
        Invoke(property, DISPATCH_PROPERTYGET, nullptr, 0, result.get());
        // Any type other than a non-null dispatch, VT_EMPTY included, is refused.
        if (V_VT(result.get()) != VT_DISPATCH || V_DISPATCH(result.get()) == nullptr) {
            throw AutomationError(support::WideToUtf8(name_ + L"." + property) + " is not an object");
        }
        IDispatch* object = V_DISPATCH(result.get());
        // ~Variant releases result's reference when the scope ends, so one more reference is taken
        // for the object returned.
        object->AddRef();
        return std::make_unique<DispatchObject>(ComPtr<IDispatch>(object), property);
    }

    void PutString(const std::wstring& property, const std::wstring& value) override {
        Variant argument;
        V_VT(argument.get()) = VT_BSTR;
        // The length is passed explicitly, so embedded NULs survive. A null return means the
        // allocation failed.
        V_BSTR(argument.get()) = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
        if (V_BSTR(argument.get()) == nullptr) throw AutomationError("out of memory for a string");
        Put(property, *argument.get());
    }

    void PutInt32(const std::wstring& property, std::int32_t value) override {
        Variant argument;
        V_VT(argument.get()) = VT_I4;
        V_I4(argument.get()) = value;
        Put(property, *argument.get());
    }

    void PutBool(const std::wstring& property, bool value) override {
        Variant argument;
        V_VT(argument.get()) = VT_BOOL;
        V_BOOL(argument.get()) = value ? VARIANT_TRUE : VARIANT_FALSE;
        Put(property, *argument.get());
    }

    void CallWithObject(const std::wstring& method, AutomationObject& argument) override {
        Variant value;
        V_VT(value.get()) = VT_DISPATCH;
        // Precondition: argument must be a DispatchObject, one made by Create or GetObject here.
        V_DISPATCH(value.get()) = static_cast<DispatchObject&>(argument).dispatch_.get();
        // Balances the release done by VariantClear, so the argument keeps its own reference.
        V_DISPATCH(value.get())->AddRef();
        Variant result;
        // The result is received only so that any returned value is cleared; it is not used.
        Invoke(method, DISPATCH_METHOD, value.get(), 1, result.get());
    }

    void CallWithString(const std::wstring& method, const std::wstring& argument) override {
        Variant value;
        V_VT(value.get()) = VT_BSTR;
        V_BSTR(value.get()) = SysAllocStringLen(argument.data(), static_cast<UINT>(argument.size()));
        if (V_BSTR(value.get()) == nullptr) throw AutomationError("out of memory for a string");
        Variant result;
        Invoke(method, DISPATCH_METHOD, value.get(), 1, result.get());
    }

private:
    void Put(const std::wstring& property, VARIANT& value) {
        Invoke(property, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
    }

    void Invoke(const std::wstring& member, WORD kind, VARIANT* arguments, UINT count, VARIANT* result) {
        DISPID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(member.c_str())};
        // The id is looked up on every call and not cached. An unknown member fails here, named as
        // object.member.
        const HRESULT found = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(found)) Fail(name_ + L"." + member, found);
        // A property put must name its single argument DISPID_PROPERTYPUT, as IDispatch requires.
        // Methods pass positional arguments only.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{arguments, kind == DISPATCH_PROPERTYPUT ? &named : nullptr, count,
                              kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
        const HRESULT invoked =
            dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, nullptr, nullptr);
        if (FAILED(invoked)) Fail(name_ + L"." + member, invoked);
    }

    ComPtr<IDispatch> dispatch_;
    std::wstring name_;
};

}  // namespace

std::unique_ptr<AutomationObject> ComAutomation::Create(const std::wstring& progId) {
    CLSID classId;
    const HRESULT looked = CLSIDFromProgID(progId.c_str(), &classId);
    if (FAILED(looked)) Fail(L"Looking up " + progId, looked);
    ComPtr<IDispatch> dispatch;
    // The object is accepted from an in-process or a local server.
    const HRESULT created = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                             IID_IDispatch, reinterpret_cast<void**>(dispatch.out()));
    if (FAILED(created)) Fail(L"Creating " + progId, created);
    return std::make_unique<DispatchObject>(std::move(dispatch), progId);
}

}  // namespace oru::platform::win32
