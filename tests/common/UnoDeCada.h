#pragma once
// A fixture for tests of the rules and conditions: a fresh week of 5 days of
// 6 hours holding one group (1A), one teacher (PRO) and one room (AUL); the
// grid options and conditions are put back as a fresh program has them.
#include "EscuelaSintetica.h"

#include <gtest/gtest.h>

namespace tvtest {

class ConUnoDeCada : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        escuela::Reinicia(5, 6);
        g = escuela::Grupo("1A");
        t = escuela::Profe("PRO");
        r = escuela::Aula("AUL");
    }
    void TearDown() override { escuela::RestauraGlobales(); }
    int g = 0, t = 0, r = 0;
};

} // namespace tvtest
