#pragma once
// The rows of a table by key, in the order they were added (the order of the file).

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tolmar::CSVConfig {

template <class Key, class Row>
class RowDictionary {
public:
    using Entry = std::pair<Key, std::shared_ptr<Row>>;

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool Contains(const Key& key) const { return _index.contains(key); }
    // The row of `key`, or none.
    std::shared_ptr<Row> Find(const Key& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : _entries[it->second].second;
    }
    // False, and nothing added, when the key is already present.
    bool TryAdd(Key key, std::shared_ptr<Row> row) {
        if (!_index.try_emplace(key, _entries.size()).second) return false;
        _entries.emplace_back(std::move(key), std::move(row));
        return true;
    }
    void Clear() {
        _entries.clear();
        _index.clear();
    }

private:
    std::vector<Entry> _entries;
    std::unordered_map<Key, size_t> _index;
};

}  // namespace Tolmar::CSVConfig
