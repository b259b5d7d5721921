#!/usr/bin/env python3
"""A stand-in for the update server's FTP side, for the launcher's tests
(Debian's python3-pyftpdlib).

Serves --raiz read-only to one account, on 127.0.0.1 only, on a port the
system picks (written to --puerto-en); takes at most --conexiones connections
and ends by itself after --segundos. The commands it receives are appended to
--registro, one a line (passwords left out).
"""
import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--puerto-en", required=True)
    a.add_argument("--raiz", required=True)
    a.add_argument("--usuario", required=True)
    a.add_argument("--clave", required=True)
    a.add_argument("--registro")
    a.add_argument("--tam", choices=["real", "mas", "ninguno", "rechazo"], default="real",
                   help="what SIZE reports: the truth, more than is sent, nothing (502), "
                        "a refusal (550)")
    a.add_argument("--lento", type=int, default=0, help="bytes per second, 0 unlimited")
    a.add_argument("--segundos", type=float, default=20)
    a.add_argument("--conexiones", type=int, default=6)
    o = a.parse_args()
    logging.basicConfig(level=logging.CRITICAL)

    autorizador = DummyAuthorizer()
    autorizador.add_user(o.usuario, o.clave, o.raiz, perm="elr")
    conexiones = [0]

    class Manejador(FTPHandler):
        auth_failed_timeout = 0.2  # a refused login answers at once

        def on_connect(self):
            conexiones[0] += 1

        def pre_process_command(self, linea, cmd, arg):
            if o.registro:
                with open(o.registro, "a", encoding="utf-8") as f:
                    f.write((cmd if cmd == "PASS" else linea) + "\n")
            return super().pre_process_command(linea, cmd, arg)

        def ftp_SIZE(self, ruta):
            if o.tam == "ninguno":
                self.respond("502 SIZE not implemented.")
                return
            if o.tam == "rechazo":
                self.respond("550 SIZE not allowed in ASCII mode.")
                return
            if o.tam == "mas" and os.path.isfile(ruta):
                self.respond("213 %d" % (os.path.getsize(ruta) + 1000))
                return
            return super().ftp_SIZE(ruta)

    Manejador.authorizer = autorizador
    if o.lento:
        class Lento(ThrottledDTPHandler):
            write_limit = o.lento
        Manejador.dtp_handler = Lento

    servidor = FTPServer(("127.0.0.1", 0), Manejador)
    servidor.max_cons = o.conexiones
    tmp = o.puerto_en + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(servidor.address[1]))
    os.replace(tmp, o.puerto_en)
    fin = time.monotonic() + o.segundos
    while time.monotonic() < fin and conexiones[0] <= o.conexiones:
        servidor.serve_forever(timeout=0.1, blocking=False, handle_exit=False)
    servidor.close_all()


if __name__ == "__main__":
    sys.exit(main())
