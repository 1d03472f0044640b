#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/folders.h"

namespace oru::platform::fake {

// Drives and folders held in memory: each folder path maps to the names
// inside it. Paths are matched exactly; the tree matches names itself.
class MemoryFolders final : public FolderSource {
public:
    // Adds a folder and every folder above it, e.g. "D:\Apps\Oru".
    void Add(const std::wstring& path) {
        std::wstring parent = path.substr(0, 3);
        if (std::find(drives_.begin(), drives_.end(), parent) == drives_.end()) drives_.push_back(parent);
        std::size_t start = 3;
        while (start < path.size()) {
            const std::size_t end = std::min(path.find(L'\\', start), path.size());
            const std::wstring name = path.substr(start, end - start);
            auto& names = children_[parent];
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            parent = parent.back() == L'\\' ? parent + name : parent + L'\\' + name;
            start = end + 1;
        }
    }

    // Adds a share's root, "\\server\share\", which the tree does not show.
    void AddShare(const std::wstring& root) { shares_.push_back(root); }
    // Takes a drive's or a share's root away with all it holds, as a
    // removed stick or a share no longer offered.
    void Remove(const std::wstring& root) {
        std::erase(drives_, root);
        std::erase(shares_, root);
        std::erase_if(children_, [&](const auto& folder) { return folder.first.starts_with(root); });
    }

    std::vector<std::wstring> Drives() override { return drives_; }
    std::vector<std::wstring> Subfolders(const std::wstring& folder) override {
        const auto found = children_.find(folder);
        return found == children_.end() ? std::vector<std::wstring>{} : found->second;
    }
    bool HasSubfolders(const std::wstring& folder) override { return !Subfolders(folder).empty(); }
    bool RootExists(const std::wstring& root) override {
        return std::find(drives_.begin(), drives_.end(), root) != drives_.end() ||
               std::find(shares_.begin(), shares_.end(), root) != shares_.end();
    }

private:
    std::vector<std::wstring> drives_;
    std::vector<std::wstring> shares_;
    std::map<std::wstring, std::vector<std::wstring>> children_;
};

}  // namespace oru::platform::fake
