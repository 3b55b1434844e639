#pragma once

#include <objbase.h>

namespace sorvane::platform {

// COM for the calling thread while the object lives. The program's entry
// initialises COM once for its window thread; a call made on another thread
// (or from a test) gets an apartment of its own here. The shell's objects
// want a single-threaded apartment; a thread already in the multithreaded
// one stays there (RPC_E_CHANGED_MODE), and is not uninitialised.
class ComApartment {
public:
    ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether COM can be used on this thread now.
    [[nodiscard]] bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// Releases a COM interface when it goes.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() { reset(); }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    Interface* operator->() const { return pointer_; }
    [[nodiscard]] Interface* get() const { return pointer_; }
    [[nodiscard]] explicit operator bool() const { return pointer_ != nullptr; }
    // Where a call that hands out an interface writes it.
    Interface** out() {
        reset();
        return &pointer_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    void reset() {
        if (pointer_ != nullptr) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace sorvane::platform
