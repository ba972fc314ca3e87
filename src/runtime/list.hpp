// The typed layer over nlst, which keeps casts and clean-up out of the algorithms.
//
//   elements<T>(list), count_of(list)   read any nlst, a null one as empty
//   append(list, value), ...            change the nlst held in a record, creating it on first use
//   owned_list<T>                       owns an nlst that will be handed to a record or to an operation
//   scratch_list<T>                     working storage that never leaves its owner; short ones need no allocation
//
// Whatever may allocate answers false after the allocator's report ("UVX_0") and leaves the list as it was.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "runtime/memory.hpp"
#include "vxgeo/nlst.h"

// The operations of nlst that are not exported; they check and report as the exported ones do.

// A list that adopts an array from gx_alloc with all its `count` elements; on failure the array stays the caller's.
nlst* nlst_alloc_with_array(uint32_t size, void* array, uint32_t count, uint32_t increment, nlst_dump_function dump);
int nlst_insert_many(nlst* list, const void* elements, uint32_t row, uint32_t n);
int nlst_replace_many(nlst* list, const void* elements, uint32_t row, uint32_t n);
int nlst_remove_many(nlst* list, uint32_t row, uint32_t n);
uint32_t nlst_get_inc(const nlst* list);

// Makes room for n more elements, creating a null list with just that room. The room is not zeroed.
[[nodiscard]] bool make_room(nlst*& list, size_t element_size, uint64_t n);

inline uint32_t count_of(const nlst* list) { return list ? list->tally : 0; }

template <class T>
std::span<T> elements(nlst* list) {
    if (!list) return {};
    assert(list->size == sizeof(T));
    return {static_cast<T*>(list->array), list->tally};
}

template <class T>
std::span<const T> elements(const nlst* list) {
    return elements<T>(const_cast<nlst*>(list));
}

// The values must not lie in the list itself.
template <class T>
[[nodiscard]] bool append_all(nlst*& list, std::span<const T> values) {
    if (!make_room(list, sizeof(T), values.size())) return false;
    std::copy(values.begin(), values.end(), static_cast<T*>(list->array) + list->tally);
    list->tally += static_cast<uint32_t>(values.size());
    return true;
}

// The value may be an element of the list itself.
template <class T>
[[nodiscard]] bool append(nlst*& list, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    constexpr uint32_t first_room = 4;
    if (!list && !make_room(list, sizeof(T), first_room)) return false;
    assert(list->size == sizeof(T));
    if (list->tally == list->capacity) {
        const T kept = value;
        return append_all<T>(list, {&kept, 1});
    }
    static_cast<T*>(list->array)[list->tally++] = value;
    return true;
}

// Keeps at most the first n elements, and all the room.
inline void keep_first(nlst* list, size_t n) {
    if (n < count_of(list)) list->tally = static_cast<uint32_t>(n);
}

// Removes the elements that pass the test, in one pass that asks about each once and in order.
template <class T, class Test>
void remove_where(nlst* list, Test unwanted) {
    const std::span<T> all = elements<T>(list);
    keep_first(list, static_cast<size_t>(std::remove_if(all.begin(), all.end(), unwanted) - all.begin()));
}

// Releases a list, if there is one, and forgets it.
inline void discard_list(nlst*& list) {
    if (list) nlst_free(std::exchange(list, nullptr));
}

// What both owning lists offer, given their data(), size(), reserve() and set_size().
template <class List, class T>
class list_operations {
    static_assert(std::is_trivially_copyable_v<T>, "list elements are moved as bytes");

public:
    bool empty() const { return self().size() == 0; }
    T* begin() { return self().data(); }
    T* end() { return begin() + self().size(); }
    const T* begin() const { return self().data(); }
    const T* end() const { return begin() + self().size(); }

    std::span<T> span() { return {begin(), self().size()}; }
    std::span<const T> span() const { return {begin(), self().size()}; }
    T& operator[](size_t row) { return span()[row]; }
    const T& operator[](size_t row) const { return span()[row]; }
    T& front() { return span().front(); }
    const T& front() const { return span().front(); }
    T& back() { return span().back(); }
    const T& back() const { return span().back(); }

    // The values must not lie in the list itself.
    [[nodiscard]] bool append_all(std::span<const T> values) {
        const size_t old_size = self().size();
        if (!resize_uninitialised(uint64_t{old_size} + values.size())) return false;
        std::copy(values.begin(), values.end(), begin() + old_size);
        return true;
    }

    [[nodiscard]] bool resize(uint64_t n, T filler = T{}) {
        const size_t old_size = self().size();
        if (!resize_uninitialised(n)) return false;
        if (n > old_size) std::fill(begin() + old_size, end(), filler);
        return true;
    }

    // For a caller that writes every new element itself.
    [[nodiscard]] bool resize_uninitialised(uint64_t n) {
        if (!self().reserve(n)) return false;
        self().set_size(static_cast<uint32_t>(n));
        return true;
    }

    // These keep the room.
    void keep_first(size_t n) {
        if (n < self().size()) self().set_size(static_cast<uint32_t>(n));
    }
    void clear() { keep_first(0); }
    T pop_back() {
        const T last = back();
        keep_first(self().size() - 1);
        return last;
    }
    template <class Test>
    void remove_where(Test unwanted) {
        keep_first(static_cast<size_t>(std::remove_if(begin(), end(), unwanted) - begin()));
    }

private:
    List& self() { return static_cast<List&>(*this); }
    const List& self() const { return static_cast<const List&>(*this); }
};

// Owns an nlst of T, which is created on first use. What the elements own is not released.
template <class T>
class owned_list : public list_operations<owned_list<T>, T> {
public:
    owned_list() = default;
    explicit owned_list(nlst* adopted) : list_(adopted) {}
    owned_list(owned_list&& other) noexcept : list_(other.release()) {}
    owned_list& operator=(owned_list&& other) noexcept {
        std::swap(list_, other.list_);
        return *this;
    }
    ~owned_list() { discard_list(list_); }

    T* data() { return elements<T>(list_).data(); }
    const T* data() const { return elements<T>(list_).data(); }
    uint32_t size() const { return count_of(list_); }

    [[nodiscard]] bool append(const T& value) { return ::append(list_, value); }
    // Room for n elements in all. Afterwards the list exists, even for n = 0.
    [[nodiscard]] bool reserve(uint64_t n) { return make_room(list_, sizeof(T), n > size() ? n - size() : 0); }

    // Null while nothing was ever appended or reserved.
    nlst* get() const { return list_; }
    // For an operation that creates the list on demand.
    nlst*& slot() { return list_; }
    [[nodiscard]] nlst* release() { return std::exchange(list_, nullptr); }

private:
    friend list_operations<owned_list, T>;
    void set_size(uint32_t n) { list_->tally = n; }

    nlst* list_ = nullptr;
};

// A list whose first `Local` elements live in the object itself, and whose spare room is never zeroed.
template <class T, uint32_t Local = std::max<uint32_t>(512 / sizeof(T), 1)>
class scratch_list : public list_operations<scratch_list<T, Local>, T> {
public:
    scratch_list() {}  // not defaulted: value-initialising would zero the local room
    scratch_list(scratch_list&& other) noexcept { take(other); }
    scratch_list& operator=(scratch_list&& other) noexcept {
        if (this != &other) {
            free_heap();
            take(other);
        }
        return *this;
    }
    ~scratch_list() { free_heap(); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    uint32_t size() const { return size_; }

    // By value, since it may be an element of this list.
    [[nodiscard]] bool append(T value) {
        if (size_ == capacity_ && !grow(uint64_t{size_} + 1)) return false;
        data_[size_++] = value;
        return true;
    }
    // Room for n elements in all.
    [[nodiscard]] bool reserve(uint64_t n) { return n <= capacity_ || grow(n); }

private:
    friend list_operations<scratch_list, T>;
    void set_size(uint32_t n) { size_ = n; }

    T* local() { return reinterpret_cast<T*>(local_); }
    bool on_heap() const { return capacity_ > Local; }
    void free_heap() {
        if (on_heap()) gx_free(data_);
    }

    void take(scratch_list& other) {
        data_ = other.on_heap() ? other.data_ : local();
        if (!other.on_heap()) std::memcpy(local_, other.local_, other.size_ * sizeof(T));
        other.data_ = other.local();
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, Local);
    }

    bool grow(uint64_t needed) {
        const uint64_t capacity = std::max(needed, uint64_t{capacity_} * 2);
        void* larger = reallocate_items(on_heap() ? data_ : nullptr, capacity, sizeof(T));
        if (!larger) return false;
        if (!on_heap()) std::memcpy(larger, local_, size_ * sizeof(T));
        data_ = static_cast<T*>(larger);
        capacity_ = static_cast<uint32_t>(capacity);
        return true;
    }

    T* data_ = local();
    uint32_t size_ = 0;
    uint32_t capacity_ = Local;
    alignas(T) unsigned char local_[Local * sizeof(T)];
};
