#pragma once
// A reference to an object or component that reads as null once its target is destroyed.
// Raw pointers are fine for things that live as long as the holder; use Weak<T> for targets
// that may go away first (a followed truck, a fireman the building waits for).
#include <memory>

namespace engine {

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like a pointer
  Weak& operator=(T* target) {
    Reset(target);
    return *this;
  }
  T* Get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  void Reset(T* target) {
    target_ = target;
    token_ = target ? std::weak_ptr<const void>(target->lifeToken()) : std::weak_ptr<const void>();
  }
  T* target_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
