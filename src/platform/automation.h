#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

// Late-bound COM automation: objects made from their ProgID and used by
// member name, as scripts use them.
namespace oru::platform {

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    virtual std::unique_ptr<AutomationObject> GetObject(const std::wstring& property) = 0;
    virtual void PutString(const std::wstring& property, const std::wstring& value) = 0;
    virtual void PutInt32(const std::wstring& property, std::int32_t value) = 0;
    virtual void PutBool(const std::wstring& property, bool value) = 0;
    virtual void CallWithObject(const std::wstring& method, AutomationObject& argument) = 0;
    virtual void CallWithString(const std::wstring& method, const std::wstring& argument) = 0;
};

class Automation {
public:
    virtual ~Automation() = default;
    // Throws AutomationError (a std::runtime_error) when the object cannot be made.
    virtual std::unique_ptr<AutomationObject> Create(const std::wstring& progId) = 0;
};

class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace oru::platform
