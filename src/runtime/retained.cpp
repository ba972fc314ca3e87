#include "runtime/retained.hpp"

#include <atomic>
#include <cstdlib>
#include <span>

#if defined(_WIN32)
#include <malloc.h>
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__APPLE__)
#include <malloc/malloc.h>
#elif defined(__GLIBC__) || defined(__linux__) || defined(__FreeBSD__)
#include <malloc.h>
#define VXGEO_HAS_MALLOC_USABLE_SIZE 1
#endif
#if !defined(_WIN32)
#include <pthread.h>
#endif

// Under AddressSanitizer a kept block is poisoned, so that a use after gx_free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VXGEO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VXGEO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(VXGEO_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

#include "runtime/memory.hpp"
#include "vxgeo/runtime.h"

namespace {

void mark_kept(void* memory, size_t size) {
#if defined(VXGEO_ADDRESS_SANITIZER)
    ASAN_POISON_MEMORY_REGION(memory, size);
#else
    static_cast<void>(memory), static_cast<void>(size);
#endif
}

void mark_in_use(void* memory, size_t size) {
#if defined(VXGEO_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#else
    static_cast<void>(memory), static_cast<void>(size);
#endif
}

struct kept_block {
    void* memory;
    size_t size;
};

// One thread's kept blocks, on the heap and reached through a key of the system's threads, so that its life does not
// hang on how a compiler keeps thread-local objects: a 32-bit Windows runtime may run no destructor of one at a
// thread's end, or free the thread's storage before the destructors that still need it have run.
struct retained_blocks {
    kept_block blocks[retained_blocks_most];
    size_t count;
    size_t bytes;

    std::span<kept_block> kept() { return {blocks, count}; }

    kept_block* smallest() {
        kept_block* found = nullptr;
        for (kept_block& each : kept()) {
            if (!found || each.size < found->size) found = &each;
        }
        return found;
    }

    // Hands the block over, unmarked, and fills its place with the last one.
    void* remove(kept_block& block) {
        void* memory = block.memory;
        mark_in_use(memory, block.size);
        bytes -= block.size;
        block = blocks[--count];
        return memory;
    }

    void release() {
        while (count > 0) std::free(remove(blocks[count - 1]));
    }
};

// Gives back a thread's blocks and the record of them. The system calls it at the thread's end.
void release_all(void* store) {
    if (!store) return;
    static_cast<retained_blocks*>(store)->release();
    std::free(store);
}

#if defined(_WIN32)
// Fibre-local storage calls back at each thread's end in the convention that the system declares, whatever threads
// the compiler's runtime was built for.
void WINAPI release_at_thread_end(void* store) { release_all(store); }

class thread_key {
public:
    thread_key() : index_(FlsAlloc(release_at_thread_end)) {}
    // Before the library is unloaded: the system then calls back for every thread that still keeps blocks.
    ~thread_key() {
        if (usable()) FlsFree(index_);
    }
    bool usable() const { return index_ != FLS_OUT_OF_INDEXES; }
    void* get() const { return FlsGetValue(index_); }
    bool set(void* store) const { return FlsSetValue(index_, store) != 0; }

private:
    DWORD index_;
};
#else
class thread_key {
public:
    thread_key() : usable_(pthread_key_create(&key_, release_all) == 0) {}
    // Deleting a key calls nothing back: what other threads keep when the library is unloaded stays allocated.
    ~thread_key() {
        if (usable_) pthread_key_delete(key_);
    }
    bool usable() const { return usable_; }
    void* get() const { return pthread_getspecific(key_); }
    bool set(void* store) const { return pthread_setspecific(key_, store) == 0; }

private:
    pthread_key_t key_;
    bool usable_;
};
#endif

// Set once the key goes, at the process's end or the library's unloading: what is freed from then on is not kept.
constinit std::atomic<bool> key_retired{false};

// The thread that ends the process or unloads the library gives back its own blocks first, as no key calls back for it.
struct key_owner {
    thread_key key;
    ~key_owner() {
        key_retired = true;
        if (!key.usable()) return;
        release_all(key.get());
        static_cast<void>(key.set(nullptr));
    }
};

const thread_key* usable_key() {
    if (key_retired) return nullptr;
    static const key_owner owner;
    return owner.key.usable() ? &owner.key : nullptr;
}

retained_blocks* own_store() {
    const thread_key* key = usable_key();
    return key ? static_cast<retained_blocks*>(key->get()) : nullptr;
}

// The thread's record, made the first time it keeps a block; null where that fails.
retained_blocks* own_store_made() {
    const thread_key* key = usable_key();
    if (!key) return nullptr;
    if (void* store = key->get()) return static_cast<retained_blocks*>(store);
    auto* store = static_cast<retained_blocks*>(try_allocate_items(1, sizeof(retained_blocks)));
    if (!store) return nullptr;
    store->count = store->bytes = 0;
    if (key->set(store)) return store;
    std::free(store);
    return nullptr;
}

}  // namespace

size_t usable_size(void* memory) {
#if defined(_WIN32)
    return _msize(memory);
#elif defined(__APPLE__)
    return malloc_size(memory);
#elif defined(VXGEO_HAS_MALLOC_USABLE_SIZE)
    return malloc_usable_size(memory);
#else
    static_cast<void>(memory);
    return 0;  // unknown, and then nothing is kept
#endif
}

void* take_retained(size_t bytes) {
    if (bytes < retained_block_least) return nullptr;
    retained_blocks* retained = own_store();
    if (!retained) return nullptr;
    kept_block* best = nullptr;
    for (kept_block& each : retained->kept()) {
        const bool fits = each.size >= bytes && each.size / 2 <= bytes;
        if (fits && (!best || each.size < best->size)) best = &each;
    }
    return best ? retained->remove(*best) : nullptr;
}

void retain_or_free(void* memory) {
    if (!memory) return;
    const size_t size = usable_size(memory);
    if (size < retained_block_least || size > retained_bytes_most) return std::free(memory);
    retained_blocks* retained = own_store_made();
    if (!retained) return std::free(memory);

    // Room is made by giving up smaller blocks first, since a larger one spares more page faults.
    while (retained->count == retained_blocks_most || retained->bytes + size > retained_bytes_most) {
        kept_block* smallest = retained->smallest();
        if (smallest->size >= size) return std::free(memory);
        std::free(retained->remove(*smallest));
    }
    mark_kept(memory, size);
    retained->blocks[retained->count++] = {memory, size};
    retained->bytes += size;
}

void gx_release_retained_memory(void) {
    const thread_key* key = usable_key();
    if (!key || !key->get()) return;
    release_all(key->get());
    static_cast<void>(key->set(nullptr));
}
