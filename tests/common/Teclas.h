#pragma once
// Keys as a user types them, sent to a widget (a grid opens its editor with
// the first one; the editor then takes the rest).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace tvtest {

inline void Pulsa(QWidget* w, int tecla, const QString& texto = {})
{
    QKeyEvent baja(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &baja);
    QKeyEvent sube(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &sube);
}

// Types `texto` (letters, digits, dots) into `w`, one key a character.
inline void Escribe(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        const int tecla = c.isLetter()  ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                          : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                        : Qt::Key_Period;
        Pulsa(w, tecla, QString(c));
    }
}

} // namespace tvtest
