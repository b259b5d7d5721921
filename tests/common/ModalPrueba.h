#pragma once
// Window tests that meet modal dialogs as a user does: act on the next modal
// window once it is up (programs run their modal steps in nested loops), find
// a window that is still alive by its component name, and keep a capture of
// a window among the build's captures (CarpetaCapturas).
#include "Compilacion.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tvtest {

namespace modal_detalle {

// The actions armed by the test that runs. None outlives it: one armed for a
// dialog that never came would act on the next test's dialog, over the ended
// test's variables.
inline std::vector<QPointer<QTimer>>& Armadas()
{
    static std::vector<QPointer<QTimer>> v;
    return v;
}

class DesarmaAlAcabar : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const QPointer<QTimer>& t : Armadas())
            delete t.data();
        Armadas().clear();
    }
};

inline const bool desarmaInstalado = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DesarmaAlAcabar);
    return true;
}();

} // namespace modal_detalle

inline void AlAparecerModal(std::function<void(QWidget*)> accion)
{
    auto* t = new QTimer;
    modal_detalle::Armadas().push_back(t);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, accion] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        t->stop();
        t->deleteLater();
        accion(w);
    });
    t->start();
}

// The window of type T named `nombre` while it exists, whoever owns it;
// null once it is freed.
template <class T = QWidget> T* VentanaViva(const char* nombre)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(nombre))
            if (auto* t = qobject_cast<T*>(w)) return t;
    return nullptr;
}

inline void Captura(QWidget* w, const char* nombre)
{
    const QString carpeta = QString::fromStdString(tvtest::CarpetaCapturas().string());
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w->grab().save(carpeta + QStringLiteral("/") + QString::fromLatin1(nombre)));
}

} // namespace tvtest
