#!/usr/bin/env python3
"""A stand-in for the update server's HTTP side, for the launcher's tests.

Listens on 127.0.0.1 only, on a port the system picks (written to --puerto-en),
answers at most --peticiones requests and ends by itself after --segundos.
Every request is appended to --registro as one line of JSON.
"""
import argparse
import base64
import json
import os
import socket
import sys
import time
from http.server import BaseHTTPRequestHandler, HTTPServer


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--puerto-en", required=True)
    a.add_argument("--registro")
    a.add_argument("--eco", choices=["bien", "crlf", "otro"], default="bien")
    a.add_argument("--version", default="")
    a.add_argument("--usuario")
    a.add_argument("--clave")
    a.add_argument("--silencio", action="store_true",
                   help="take connections but never answer")
    a.add_argument("--segundos", type=float, default=20)
    a.add_argument("--peticiones", type=int, default=10)
    o = a.parse_args()
    fin = time.monotonic() + o.segundos

    if o.silencio:
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen(4)  # the kernel completes the handshakes; nobody reads
        escribe_puerto(o.puerto_en, s.getsockname()[1])
        while time.monotonic() < fin:
            time.sleep(0.05)
        return

    atendidas = [0]

    class Manejador(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        timeout = 3

        def log_message(self, *args):
            pass

        def do_POST(self):
            atendidas[0] += 1
            largo = int(self.headers.get("Content-Length", "0"))
            cuerpo = self.rfile.read(largo).decode("latin-1")
            usuario = clave = None
            aut = self.headers.get("Authorization", "")
            if aut.startswith("Basic "):
                usuario, _, clave = base64.b64decode(aut[6:]).decode("latin-1").partition(":")
            if o.registro:
                with open(o.registro, "a", encoding="utf-8") as f:
                    f.write(json.dumps({
                        "ruta": self.path,
                        "tipo": self.headers.get("Content-Type"),
                        "agente": self.headers.get("User-Agent"),
                        "cuerpo": cuerpo,
                        "usuario": usuario,
                        "clave": clave,
                    }) + "\n")
            if o.usuario is not None and (usuario, clave) != (o.usuario, o.clave):
                return self.responde(401, b"no")
            if self.path == "/clv8/nada.php":
                numero = cuerpo.partition("&tocho=")[2]
                if o.eco == "crlf":
                    numero += "\r\n"
                elif o.eco == "otro":
                    numero = "0"
                return self.responde(200, numero.encode("latin-1"))
            if self.path == "/clv8/version.php":
                return self.responde(200, o.version.encode("cp1252"))
            self.responde(404, b"")

        def responde(self, codigo, datos):
            self.send_response(codigo)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(datos)))
            self.end_headers()
            self.wfile.write(datos)

    servidor = HTTPServer(("127.0.0.1", 0), Manejador)
    servidor.timeout = 0.1
    escribe_puerto(o.puerto_en, servidor.server_address[1])
    while time.monotonic() < fin and atendidas[0] < o.peticiones:
        servidor.handle_request()
    servidor.server_close()


def escribe_puerto(ruta, puerto):
    with open(ruta + ".tmp", "w") as f:
        f.write(str(puerto))
    os.replace(ruta + ".tmp", ruta)


if __name__ == "__main__":
    sys.exit(main())
