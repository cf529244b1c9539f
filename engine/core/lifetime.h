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

template <typename T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->lifeToken();
    }
    T* get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    std::weak_ptr<char> alive_;
    T* ptr_ = nullptr;
};

} // namespace eng
