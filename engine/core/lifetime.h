#pragma once
// Stale-safe references. Objects and components carry a life token that dies when they
// are destroyed; a Ref<T> checks it, so a reference held across frames or modules turns
// null instead of dangling.
#include <memory>

namespace eng {

class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    // A copy (template clone) is a new life, never a share of the original's.
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    const std::shared_ptr<char>& lifeToken() const { return token_; }
    bool alive() const { return token_ != nullptr; }

  protected:
    void endLife() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

class CloneMap;

namespace detail {
// While a tree is being cloned, every Ref copied into the clone is noted, so that once the
// whole tree exists it can be pointed at the clone's own parts (a forgotten field in a
// hand-kept list would silently leave a clone pointing at its template).
using CloneFixup = void (*)(void* ref, const CloneMap& map);
inline thread_local bool cloning = false;
void noteClonedRef(void* ref, CloneFixup fixup);
void forgetClonedRef(void* ref);
// The clone of original when it is part of the tree being cloned (its life token in
// *life), else null.
void* clonedCounterpart(const CloneMap& map, const void* original, std::weak_ptr<char>* life);
} // namespace detail

// A reference copied as part of a template clone follows the clone: a Ref to a part of the
// template ends up pointing at the same part of the copy, anything else is kept.
template <typename T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->lifeToken();
    }
    Ref(const Ref& o) : alive_(o.alive_), ptr_(o.ptr_) { noteIfCloning(); }
    Ref(Ref&& o) noexcept : alive_(std::move(o.alive_)), ptr_(o.ptr_) { noteIfCloning(); }
    Ref& operator=(const Ref& o) {
        alive_ = o.alive_, ptr_ = o.ptr_;
        noteIfCloning();
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        alive_ = std::move(o.alive_), ptr_ = o.ptr_;
        noteIfCloning();
        return *this;
    }
    ~Ref() {
        if (detail::cloning) detail::forgetClonedRef(this);
    }

    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    void noteIfCloning() {
        if (detail::cloning) detail::noteClonedRef(this, &followClone);
    }
    // T may be incomplete here: only addresses and life tokens are touched.
    static void followClone(void* self, const CloneMap& map) {
        Ref& r = *static_cast<Ref*>(self);
        if (!r.get()) return;
        std::weak_ptr<char> life;
        if (void* c = detail::clonedCounterpart(map, r.ptr_, &life))
            r.ptr_ = static_cast<T*>(c), r.alive_ = life;
    }

    std::weak_ptr<char> alive_;
    T* ptr_ = nullptr;
};

} // namespace eng
