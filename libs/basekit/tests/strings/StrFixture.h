#pragma once
// Strings need the system object (memory) and the services object
// (comparisons, paths, files) in their slots.

#include <KvCoreFixture.h>

#include <string>
#include <vector>

// A holder that releases its string, so that a failed assertion leaks nothing.
class StrRef {
public:
    explicit StrRef(IStr* s = nullptr) : m_s(s) {}
    StrRef(const StrRef&) = delete;
    StrRef& operator=(const StrRef&) = delete;
    ~StrRef()
    {
        if (m_s)
            m_s->Release();
    }
    IStr* operator->() const { return m_s; }
    IStr* get() const { return m_s; }
    IStr** addr() { return &m_s; }
    std::u16string text() const { return m_s->StrText(); }

private:
    IStr* m_s;
};

// The system object seen through a counter: records the size of every block
// asked for, so that tests can see how a string grows.
class CountingSystem : public ISystem {
public:
    explicit CountingSystem(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysAlloc)
            sizes.push_back(reinterpret_cast<size_t>(parm));
        if (id == MSG_SysRealloc)
            sizes.push_back(static_cast<MSGS_SysRealloc*>(parm)->size);
        return m_real->Msg(id, parm);
    }
    std::vector<size_t> sizes;

private:
    IMObject* m_real;
};

class StrTest : public KvCoreFixture {
protected:
    static IStr* Make(const char16_t* text) { return MakeStr(text); }

    // Runs fn with every block request of the system object counted.
    template <class Fn>
    std::vector<size_t> CountBlocks(Fn fn)
    {
        CountingSystem counter(pgp[hSystem]);
        IMObject* real = pgp[hSystem];
        pgp[hSystem] = &counter;
        fn();
        pgp[hSystem] = real;
        return counter.sizes;
    }
};
