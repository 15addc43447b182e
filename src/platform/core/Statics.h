#pragma once
// Game-wide statics (counters, flags, singletons) that reset to their process-start values on
// `Statics::ResetAll()`, so every test starts from a fresh process's state without a fresh process.
//
//   class MainManager { public: static inline engine::Static<int> CurrentLevel{1}; };
//   MainManager::CurrentLevel = 5;  int level = MainManager::CurrentLevel;
//
// A `Static<Ref<T>>` forwards `->` to the referenced object, so `Bike_Controller::instance->Go()`
// reads like a plain singleton and asserts when it is gone; where it may be gone, read it as a
// pointer that may be null: `if (auto* bike = Bike_Controller::instance.ptr()) bike->Go();`.

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Object.h"

namespace engine {

class Statics final {
public:
    /// Registers a reset; called by every Static at construction (dynamic initialisation).
    static void Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }
    /// Restores every registered static to its initial value.
    static void ResetAll() {
        for (auto& reset : Resets()) reset();
    }

private:
    static std::vector<std::function<void()>>& Resets() {
        static std::vector<std::function<void()>> resets;
        return resets;
    }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
class Static {
public:
    Static() : Static(T{}) {}
    explicit(false) Static(T initial) : value_(initial), initial_(std::move(initial)) {
        Statics::Register([this] { value_ = initial_; });
    }
    Static(const Static&) = delete;

    Static& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    Static& operator=(const Static& other) {
        value_ = other.value_;
        return *this;
    }
    operator T&() { return value_; }              // NOLINT: reads like the plain field it stands for
    operator const T&() const { return value_; }  // NOLINT
    T& get() { return value_; }
    const T& get() const { return value_; }

    auto operator->() {
        if constexpr (IsRef<T>::value) {
            return value_.operator->();
        } else {
            return &value_;
        }
    }
    /// The referenced object, or nullptr once it is gone.
    auto ptr() const requires IsRef<T>::value { return value_.get(); }
    explicit operator bool() const requires IsRef<T>::value { return static_cast<bool>(value_); }

    Static& operator++() requires std::is_arithmetic_v<T> {
        ++value_;
        return *this;
    }
    T operator++(int) requires std::is_arithmetic_v<T> { return value_++; }
    Static& operator--() requires std::is_arithmetic_v<T> {
        --value_;
        return *this;
    }
    T operator--(int) requires std::is_arithmetic_v<T> { return value_--; }
    Static& operator+=(const T& v) requires std::is_arithmetic_v<T> {
        value_ += v;
        return *this;
    }
    Static& operator-=(const T& v) requires std::is_arithmetic_v<T> {
        value_ -= v;
        return *this;
    }

private:
    T value_;
    T initial_;
};

}  // namespace engine
