#pragma once
// A fixture for tests of the model: every test starts from a freshly created,
// empty model (no solution, shared flags reset) and frees it afterwards.
// Fixtures that add their own set-up call this one first:
//     ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
#include "model/Estado.h"
#include "model/Modelo.h"

#include <gtest/gtest.h>

namespace tvtest {

class ConModeloLimpio : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        LiberaModelo();
        ASSERT_EQ(CreaModelo(), 1);
        ReiniciaEstado();
        BorraSolucion(1);
    }
    void TearDown() override { LiberaModelo(); }
};

} // namespace tvtest
