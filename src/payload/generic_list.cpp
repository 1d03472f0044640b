/*
 * Keeps owned items in order and returns them by index, refusing out-of-range indexes and null
 * items.
 */
#include "payload/generic_list.h"

#include <stdexcept>

#include "payload/errors.h"

namespace oru::payload {

TLMDListItem& TLMDCustomContainer::GetArrayItem(int index) const {
    // The int index is cast to the vector's index type only after both bounds pass.
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return *FItems[static_cast<std::size_t>(index)];
}

void TLMDCustomContainer::AddItem(std::unique_ptr<TLMDListItem> item) {
    if (!item) throw std::invalid_argument("TLMDCustomContainer::AddItem: no item");
    FItems.push_back(std::move(item));
}

TLMDGenericListItem& TLMDGenericList::Add(std::unique_ptr<TLMDGenericListItem> item) {
    // The pointer is taken before the move, because item is empty afterwards.
    TLMDGenericListItem* added = item.get();
    AddItem(std::move(item));
    return *added;
}

TLMDGenericListItem& TLMDGenericList::Items(int index) const {
    // Only Add puts items here, so every item is a generic one.
    return static_cast<TLMDGenericListItem&>(GetArrayItem(index));
}

}  // namespace oru::payload
