#pragma once
// A small holder of one counted reference, so that early returns inside our
// own code cannot leak. At the message boundary the ownership rules of each
// message still decide who releases what: Detach hands the reference on.

#include <utility>

template <class T>
class ObjRef {
public:
    ObjRef() = default;
    explicit ObjRef(T* p) : m_p(p) {}   // takes over the caller's reference
    ~ObjRef() { Reset(); }
    ObjRef(const ObjRef&) = delete;
    ObjRef& operator=(const ObjRef&) = delete;
    ObjRef(ObjRef&& o) noexcept : m_p(o.Detach()) {}
    ObjRef& operator=(ObjRef&& o) noexcept
    {
        if (this != &o)
            Reset(o.Detach());
        return *this;
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Gives the reference up to the caller.
    T* Detach() { return std::exchange(m_p, nullptr); }
    // Releases the held reference and takes over p's.
    void Reset(T* p = nullptr)
    {
        T* old = std::exchange(m_p, p);
        if (old)
            old->Release();
    }

private:
    T* m_p = nullptr;
};
