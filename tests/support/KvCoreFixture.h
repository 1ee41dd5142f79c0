#pragma once
// A fixture for tests that need the core objects in their slots: a clear
// pointer table with the system object in slot 1 and the services object in
// slot 2. Tests that need more services derive from it and add them in SetUp.

#include <basekit.h>
#include <gtest/gtest.h>

class KvCoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
        m_system = MakeSystemObject(0);
        ASSERT_NE(m_system, nullptr);
        ASSERT_EQ(pgp[hSystem], m_system);
        pgp[hServices] = MakeServices();
        ASSERT_NE(pgp[hServices], nullptr);
    }

    void TearDown() override
    {
        // The services go before the system object, as at the end of a run.
        if (pgp[hServices])
            pgp[hServices]->Release();
        pgp[hServices] = nullptr;
        // Releasing the system object clears its slot.
        if (pgp[hSystem])
            pgp[hSystem]->Release();
        InitGPPtrs();
    }

    ISystem* System() { return m_system; }
    IMObject* Services() { return pgp[hServices]; }

private:
    ISystem* m_system = nullptr;
};
