#pragma once

#include "platform/automation.h"

namespace oru::platform::win32 {

// Late-bound calls through IDispatch, on the calling thread's apartment.
class ComAutomation final : public Automation {
public:
    std::unique_ptr<AutomationObject> Create(const std::wstring& progId) override;
};

}  // namespace oru::platform::win32
