#pragma once

#include <memory>
#include <vector>

#include "payload/generic_list_item.h"
#include "payload/list_item.h"

namespace oru::payload {

// An ordered list of items that it owns.
class TLMDCustomContainer {
public:
    virtual ~TLMDCustomContainer() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Throws ListIndexError for an index outside 0 to Count() - 1.
    TLMDListItem& GetArrayItem(int index) const;

protected:
    void AddItem(std::unique_ptr<TLMDListItem> item);

private:
    std::vector<std::unique_ptr<TLMDListItem>> FItems;
};

// The container of TLMDGenericListItem; the program carries its payload as
// item 0 of one of these. It has no say in how an item is stored: each
// item's own Compressed decides.
class TLMDGenericList : public TLMDCustomContainer {
public:
    TLMDGenericListItem& Add(std::unique_ptr<TLMDGenericListItem> item);
    TLMDGenericListItem& Items(int index) const;
};

}  // namespace oru::payload
