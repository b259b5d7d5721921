#pragma once
// Keys as the user types them: each to whatever has the focus when it is
// pressed, through Qt's own key events, so that the widget that takes it (a
// grid, the editor it opens, the next box) handles it as it would a user's.
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace tvtest {

inline void TecleaAlFoco(const QString& texto)
{
    for (QChar ch : texto) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, ch.toLatin1());
    }
}

inline void TeclaAlFoco(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, k, m);
    QApplication::processEvents();
}

} // namespace tvtest
