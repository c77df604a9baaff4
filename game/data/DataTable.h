#pragma once
#include "engine/core/Log.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace StaticData {

// Records of one table keyed by their 16-bit id. Iteration follows insertion (file) order, which
// callers rely on ("first record with this name", locks and task rows "in table order").
template <class T>
class DataTable {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    bool ContainsKey(uint16_t id) const { return mIndex.count(id) != 0; }

    // The record with this id, or null.
    const T* Find(uint16_t id) const {
        auto it = mIndex.find(id);
        return it == mIndex.end() ? nullptr : &mRows[it->second];
    }

    // Callers check ContainsKey first; a missing id logs an error and yields an empty record
    // instead of undefined behaviour.
    const T& operator[](uint16_t id) const {
        if (const T* row = Find(id)) return *row;
        engine::Log::Error("DataTable: no record with id " + std::to_string(id));
        static const T kEmpty{};
        return kEmpty;
    }

    // False (and nothing stored) when the id is already present.
    bool Add(T record) {
        auto [it, inserted] = mIndex.emplace(record.mID, mRows.size());
        if (!inserted) return false;
        mRows.push_back(std::move(record));
        return true;
    }

    void Clear() {
        mRows.clear();
        mIndex.clear();
    }

    size_t size() const { return mRows.size(); }
    bool empty() const { return mRows.empty(); }
    const_iterator begin() const { return mRows.begin(); }
    const_iterator end() const { return mRows.end(); }

private:
    std::vector<T> mRows;
    std::unordered_map<uint16_t, size_t> mIndex;
};

}  // namespace StaticData
