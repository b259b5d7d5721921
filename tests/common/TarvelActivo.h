#pragma once
// Tarvel with the test school opened as a user finds it before a command:
// its main window active, the data set as opened (nothing to save), no box
// seen yet.
#include "TarvelAbierto.h"
#include "model/Escuela.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tvtest {

class ConTarvelActivo : public ConTarvelAbierto
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConTarvelAbierto::SetUp());
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::qWait(50);
        modelo::Escuela().DatosModificados = modelo::Escuela().SolucionModificada = 0;
        caja->Limpia();
    }
};

} // namespace tvtest
