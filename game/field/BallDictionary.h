/*
 * Stores entries in a vector of slots, with a hash index from key to slot number: lookups go
 * through the index, walks go through the slots. A removed slot stays in the vector, marked unused
 * and chained through nextFree from mFreeHead, and insert takes the head of that chain before it
 * grows the vector. The iterator steps over unused slots. Index entries and used slots match one
 * to one, so code that changes one must change the other.
 */
#pragma once
#include <cstddef>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A map whose walk order is the order of insertion, except that a new entry takes the place of the
// entry removed most recently (freed places are reused last-freed first). Field code depends on this
// order: the colour list, the unlinked balls and the turn all walk the field's balls this way.
template <class K, class V>
class BallDictionary {
    struct Slot {
        K key{};
        V value{};
        // Number of the next free slot, -1 at the end of the chain; it has a meaning only while
        // used is false.
        int nextFree = -1;
        bool used = false;
    };

public:
    template <bool Const>
    class Iter {
        using Vec = std::conditional_t<Const, const std::vector<Slot>, std::vector<Slot>>;
        using Val = std::conditional_t<Const, const V, V>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const K&, Val&>;
        using difference_type = std::ptrdiff_t;

        Iter() = default;
        Iter(Vec* slots, size_t i) : mSlots(slots), mI(i) { Skip(); }
        std::pair<const K&, Val&> operator*() const { return {(*mSlots)[mI].key, (*mSlots)[mI].value}; }
        Iter& operator++() {
            ++mI;
            Skip();
            return *this;
        }
        Iter operator++(int) {
            Iter t = *this;
            ++*this;
            return t;
        }
        bool operator==(const Iter& o) const { return mI == o.mI; }

    private:
        void Skip() {
            while (mSlots && mI < mSlots->size() && !(*mSlots)[mI].used) ++mI;
        }
        Vec* mSlots = nullptr;
        size_t mI = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    size_t size() const { return mIndex.size(); }
    bool empty() const { return mIndex.empty(); }
    bool contains(const K& key) const { return mIndex.count(key) != 0; }

    // Null when the key is absent. The pointer leads into the slot vector, so an insert that grows
    // the vector invalidates it.
    V* find(const K& key) {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mSlots[it->second].value;
    }
    const V* find(const K& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mSlots[it->second].value;
    }

    // False, and nothing changed, when the key is present already.
    bool insert(const K& key, V value) {
        if (mIndex.count(key)) return false;
        int i;
        // With A, B and C in slots 0, 1 and 2, erasing A and then C leaves the chain 2, 0: the
        // next new key goes to slot 2, the one after it to slot 0, a third to a new slot 3.
        if (mFreeHead >= 0) {
            i = mFreeHead;
            mFreeHead = mSlots[i].nextFree;
        } else {
            i = static_cast<int>(mSlots.size());
            mSlots.emplace_back();
        }
        Slot& s = mSlots[i];
        s.key = key;
        s.value = std::move(value);
        s.nextFree = -1;
        s.used = true;
        mIndex.emplace(key, i);
        return true;
    }

    bool erase(const K& key) {
        auto it = mIndex.find(key);
        if (it == mIndex.end()) return false;
        int i = it->second;
        mIndex.erase(it);
        Slot& s = mSlots[i];
        s.used = false;
        // Resetting key and value lets go of what they hold now, not when the slot is reused.
        s.key = K{};
        s.value = V{};
        s.nextFree = mFreeHead;
        mFreeHead = i;
        return true;
    }

    void clear() {
        mSlots.clear();
        mIndex.clear();
        // The chain must be dropped too, as its numbers point into the emptied vector.
        mFreeHead = -1;
    }

    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(size());
        for (auto [k, v] : *this) out.push_back(k);
        return out;
    }
    std::vector<V> values() const {
        std::vector<V> out;
        out.reserve(size());
        for (auto [k, v] : *this) out.push_back(v);
        return out;
    }

    iterator begin() { return iterator(&mSlots, 0); }
    iterator end() { return iterator(&mSlots, mSlots.size()); }
    const_iterator begin() const { return const_iterator(&mSlots, 0); }
    const_iterator end() const { return const_iterator(&mSlots, mSlots.size()); }

private:
    std::vector<Slot> mSlots;
    std::unordered_map<K, int> mIndex;
    int mFreeHead = -1;
};

}  // namespace game
