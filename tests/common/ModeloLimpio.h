#pragma once
// A fixture for tests of the model: every test starts from a freshly created,
// empty model (ModeloVacio) and frees it afterwards. Fixtures that add their
// own set-up call this one first:
//     ASSERT_NO_FATAL_FAILURE(ConModeloLimpio::SetUp());
#include "ModeloVacio.h"
#include "model/Escuela.h"

#include <gtest/gtest.h>

namespace tvtest {

using modelo::Escuela;
using modelo::LiberaModelo;

class ConModeloLimpio : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ModeloVacio();
        ASSERT_NE(Escuela().NomAsig, nullptr) << "the model could not be created";
    }
    void TearDown() override { LiberaModelo(); }
};

} // namespace tvtest
