#pragma once
// A reference to an object or component that reads as null once its target is destroyed, or
// retired into a pool (World::Retire): a reference taken before the target went back into its
// pool never reaches the target's next life. Raw pointers are fine for things that live as
// long as the holder; use Weak<T> for targets that may go away first (a followed truck, a
// fireman the building waits for).
#include <cstdint>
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
  T* Get() const {
    // The generation is read only while the target is known to be alive.
    return token_.expired() || target_->lifeGeneration() != generation_ ? nullptr : target_;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  void Reset(T* target) {
    target_ = target;
    token_ = target ? std::weak_ptr<const void>(target->lifeToken()) : std::weak_ptr<const void>();
    generation_ = target ? target->lifeGeneration() : 0;
  }
  T* target_ = nullptr;
  uint32_t generation_ = 0;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
