#pragma once
// What a step says in message boxes, the step run in a child process: an
// error let out of a destructor ends that process (as it would end the
// program) instead of the test program, and the test sees it as such.
#include "EnHijo.h"
#include "platform/Mensajes.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace tvtest {

struct DichoEnHijo
{
    bool acabo = false;             // the child ran `f` to its end and exited
    std::string error;              // what `f` threw, if anything
    std::vector<std::string> cajas; // the texts of the boxes shown, in order
};

inline DichoEnHijo CajasEnHijo(const std::function<void()>& f)
{
    const SalidaHijo r = EnHijo([&f](int fd) {
        // Each record: its kind ('E' error, 'C' box), its text, a NUL.
        std::string dicho;
        {
            plat::Contestador caja;
            try {
                f();
            } catch (const std::exception& e) {
                dicho += 'E' + std::string(e.what()) + '\0';
            } catch (...) {
                dicho += std::string("E?") + '\0';
            }
            for (const plat::CajaMensaje& m : caja.Cajas())
                dicho += 'C' + m.texto + '\0';
        }
        return EscribeEnTubo(fd, dicho) ? 0 : 2;
    });
    DichoEnHijo d;
    d.acabo = r.estado == 0;
    for (size_t i = 0; i < r.escrito.size();) {
        const size_t fin = r.escrito.find('\0', i);
        if (fin == std::string::npos) break;
        const std::string texto = r.escrito.substr(i + 1, fin - i - 1);
        if (r.escrito[i] == 'E')
            d.error += texto;
        else
            d.cajas.push_back(texto);
        i = fin + 1;
    }
    return d;
}

} // namespace tvtest
