#pragma once
// Users' files that look like temporaries of some writer: every shape the
// suite's temporaries ever had, around names the programs never write. No
// clean-up of the programs may take them.
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tvtest {

// A pid no process has: a child that has ended and been reaped.
inline pid_t PidMuerto()
{
    const pid_t p = ::fork();
    if (p == 0) ::_exit(0);
    ::waitpid(p, nullptr, 0);
    return p;
}

inline std::vector<std::string> NombresComoTemporales()
{
    const std::string m = std::to_string(PidMuerto());
    return {"memoria.odt.tmp" + m + "_1",
            "Notas.TXT.tmp" + m + "_7",
            "notas.txt.tmp" + m + "_1",
            "foo.tmp" + m + "_1",
            "plan.tmp0_0",
            "informe final.tmp4000000_2",
            "carta.doc.tmp4294967297_1",
            "copia.tmp" + m + "_1.tmp" + m + "_2",
            "datos.dbf.tmp" + m + "_3",
            "ALUMNOS.DBF.tmp" + m + "_3"};
}

} // namespace tvtest
