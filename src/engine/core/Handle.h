#pragma once
// Weak references to engine objects. Game code keeps a Handle, never a raw
// pointer, to anything it does not own: once the target is destroyed the
// handle compares equal to nullptr, which is what "exists" means in the game.
#include <cstddef>
#include <memory>

namespace engine {

// Base of everything a handle can point at (nodes and behaviours).
class Object {
public:
    struct Life {
        Object* target;
    };

    Object() : life_(std::make_shared<Life>(Life{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->target = nullptr; }

    const std::shared_ptr<Life>& life() const { return life_; }   // shared with every handle

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : life_(target ? target->life() : nullptr), ptr_(target) {}
    template <class U>
    Handle(const Handle<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    T* get() const { return life_ && life_->target ? ptr_ : nullptr; }   // nullptr once destroyed
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Handle;
    std::shared_ptr<Object::Life> life_;
    T* ptr_ = nullptr;
};

}   // namespace engine
