/*
 * A fake Automation for tests that appends a line to calls for every create, property get or put,
 * method call and object release, and lets optional hooks act on a call. Every object shares its
 * owner's calls, failAt and hooks. Recording comes before the throw, so the call that fails is
 * always the last entry in calls. Only the string puts are remembered, and Text reads them back.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation.h"

namespace oru::platform::fake {

// Records every call in order ("create X", "X.Property", "X.Property=value",
// "X.Method(Y)", "release X"); the call whose text is failAt fails, with an
// AutomationError or, when foreignError, with something that is none.
class RecordingAutomation : public Automation {
public:
    struct Object final : AutomationObject {
        Object(RecordingAutomation& automation, std::wstring objectName)
            : owner(automation), name(std::move(objectName)) {}
        ~Object() override { owner.Record(L"release " + name); }
        std::unique_ptr<AutomationObject> GetObject(const std::wstring& property) override {
            owner.Record(name + L"." + property);
            // The child is named by the property alone, not by the full path. GetObject("B") on
            // "A" records "A.B", and later calls on the child record as "B.…".
            return std::make_unique<Object>(owner, property);
        }
        void PutString(const std::wstring& property, const std::wstring& value) override {
            owner.Record(name + L"." + property + L"=\"" + value + L"\"");
            // A later put on the same property overwrites the earlier one, so Text gives the last
            // value put.
            strings[property] = value;
        }
        void PutInt32(const std::wstring& property, std::int32_t value) override {
            owner.Record(name + L"." + property + L"=" + std::to_wstring(value));
        }
        void PutBool(const std::wstring& property, bool value) override {
            owner.Record(name + L"." + property + L"=" + (value ? L"true" : L"false"));
        }
        void CallWithObject(const std::wstring& method, AutomationObject& argument) override {
            // Precondition: argument must be an Object made by this fake. The static_cast does not
            // check this.
            auto& given = static_cast<Object&>(argument);
            owner.Record(name + L"." + method + L"(" + given.name + L")");
            // The hook runs only after Record returns, so a call that matches failAt never reaches
            // it.
            if (owner.onCall) owner.onCall(given);
        }
        void CallWithString(const std::wstring& method, const std::wstring& argument) override {
            owner.Record(name + L"." + method + L"(\"" + argument + L"\")");
            if (owner.onCallWithString) owner.onCallWithString(method, argument);
        }
        // The text last put on property, or nothing.
        std::wstring Text(const std::wstring& property) const {
            const auto found = strings.find(property);
            return found != strings.end() ? found->second : std::wstring();
        }
        RecordingAutomation& owner;
        std::wstring name;
        std::map<std::wstring, std::wstring> strings;
    };

    std::unique_ptr<AutomationObject> Create(const std::wstring& progId) override {
        Record(L"create " + progId);
        return std::make_unique<Object>(*this, progId);
    }

    void Record(const std::wstring& call) {
        calls.push_back(call);
        // The whole recorded text must match, quotes included. For example, failAt = L"A.B=\"x\""
        // fails PutString("B", "x") on object "A".
        if (call == failAt) {
            if (foreignError) throw 42;
            throw AutomationError("refused");
        }
    }

    std::vector<std::wstring> calls;
    std::wstring failAt;
    bool foreignError = false;
    // What a method call does beyond being recorded, given the object it was passed.
    std::function<void(const Object& argument)> onCall;
    std::function<void(const std::wstring& method, const std::wstring& argument)> onCallWithString;
};

}  // namespace oru::platform::fake
