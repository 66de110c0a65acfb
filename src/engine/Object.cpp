/*
 * Supplies memory for engine objects and their handles from per-thread free lists, and ties each
 * object to a shared handle that can outlive it. Construction fills the handle with an id and a
 * pointer back; destruction flags it and clears the pointer, so remaining holders can see the
 * object is gone. Delayed destruction, templates and instantiation go through Runtime.
 */
#include "engine/Object.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "engine/Runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#define FOREST_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOREST_OBJECT_POOL 0
#endif
#endif
#ifndef FOREST_OBJECT_POOL
#define FOREST_OBJECT_POOL 1
#endif

namespace engine {

namespace {

// Blocks in steps of 16 bytes up to 1 KiB, carved from 64 KiB slabs that are kept for the life
// of the thread's lists (a freed block goes on the list of the thread that frees it). Under
// the address sanitizer every block comes from the heap, so misuse is still caught.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kSlab = 64 * 1024;

// The link is stored in the freed block's own first bytes, so the lists need no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

struct BlockPool {
    FreeBlock* free[kClasses] = {};
    char* cursor = nullptr;
    char* end = nullptr;
};

thread_local BlockPool blockPool;

void* TakeBlock(std::size_t size) {
    // Rounds up to whole grains: 40 bytes give k = 3, a 48-byte block kept in free[2]; 1025 bytes
    // give k = 65 and go to the heap.
    const std::size_t k = (size + kGrain - 1) / kGrain;
    if (!FOREST_OBJECT_POOL || k == 0 || k > kClasses) return ::operator new(size);
    BlockPool& pool = blockPool;
    if (FreeBlock* b = pool.free[k - 1]) {
        pool.free[k - 1] = b->next;
        return b;
    }
    const std::size_t bytes = k * kGrain;
    // Both pointers start null, so a thread's first request finds 0 bytes left and allocates a
    // slab.
    if (static_cast<std::size_t>(pool.end - pool.cursor) < bytes) {
        pool.cursor = static_cast<char*>(::operator new(kSlab));
        pool.end = pool.cursor + kSlab;
    }
    void* block = pool.cursor;
    pool.cursor += bytes;
    return block;
}

void GiveBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    // Must match the rounding in TakeBlock: size picks the list, or the heap, so it has to be the
    // size the block was requested with.
    const std::size_t k = (size + kGrain - 1) / kGrain;
    if (!FOREST_OBJECT_POOL || k == 0 || k > kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = blockPool.free[k - 1];
    blockPool.free[k - 1] = b;
}

// The handle and its shared count in one pooled block.
template <class T>
struct HandleAllocator {
    using value_type = T;
    HandleAllocator() = default;
    // std::allocate_shared rebinds the allocator to its own type holding both handle and count,
    // which needs this conversion.
    template <class U>
    HandleAllocator(const HandleAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const HandleAllocator<U>&) const {
        // The allocator has no state, so a block taken through one copy can be returned through
        // another.
        return true;
    }
};

}  // namespace

void* Object::operator new(std::size_t size) {
    return TakeBlock(size);
}

// The virtual destructor makes size that of the complete object, even when deleting through an
// Object pointer.
void Object::operator delete(void* block, std::size_t size) noexcept {
    GiveBlock(block, size);
}

Object::Object()
    : handle_(std::allocate_shared<detail::ObjectHandle>(HandleAllocator<detail::ObjectHandle>{})) {
    handle_->id = Runtime::Get().NextId();
    handle_->object = this;
}

Object::~Object() {
    // May already be set by MarkDestroyed; storing it again covers objects deleted without that
    // call.
    handle_->destroyed.store(true, std::memory_order_release);
    handle_->object = nullptr;
}

void Object::Destroy(Object* object, double delay) {
    Runtime::Get().Destroy(object, delay);
}

void Object::RegisterTemplate(std::string name, Builder builder) {
    Runtime::Get().templates[std::move(name)] = std::move(builder);
}

bool Object::HasTemplate(std::string_view name) {
    return Runtime::Get().templates.contains(std::string(name));
}

void Object::ClearTemplates() {
    Runtime::Get().templates.clear();
}

GameObject* Object::Instantiate(std::string_view templateName, Transform* parent,
                                int siblingIndex) {
    auto& rt = Runtime::Get();
    auto it = rt.templates.find(std::string(templateName));
    if (it == rt.templates.end()) {
        throw std::invalid_argument("no template named " + std::string(templateName));
    }
    Builder builder = it->second;  // the builder may register templates itself
    return rt.Instantiate(builder, parent, siblingIndex, std::string(templateName));
}

GameObject* Object::Instantiate(const Builder& builder, Transform* parent, int siblingIndex,
                                std::string name) {
    return Runtime::Get().Instantiate(builder, parent, siblingIndex, std::move(name));
}

}  // namespace engine
