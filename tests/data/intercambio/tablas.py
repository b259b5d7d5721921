#!/usr/bin/env python3
"""Exchange tables as another program writes them, with Debian's python3-dbf.

  tablas.py crear DESCRIPCION
      DESCRIPCION is a Windows-1252 text file of lines:
        TABLA <path of the .dbf>       starts a table
        CAMPOS <python-dbf field list> e.g. "COD C(6); HORAS N(6,2); SI L"
        FILA <values separated by TAB> one row, in field order
      Numeric values are written as numbers (empty = blank), logical ones
      "T"/"F" (empty = blank), characters as they are.
Tables are read back with tests/data/interop/dbf_interop.py.
Exit code 0 on success; any failure prints the reason and exits with 1.
"""
import sys

import dbf


def valor(tipo, texto):
    if tipo in ('N', 'F'):
        return float(texto) if texto.strip() else None
    if tipo == 'L':
        return None if not texto.strip() else texto.strip().upper() in ('T', 'Y', 'S')
    return texto


def crear(descripcion):
    with open(descripcion, encoding='cp1252', newline='\n') as f:
        lineas = f.read().split('\n')
    tablas = []
    for linea in lineas:
        if not linea:
            continue
        clave, _, resto = linea.partition(' ')
        if clave == 'TABLA':
            tablas.append({'ruta': resto, 'campos': '', 'filas': []})
        elif clave == 'CAMPOS':
            tablas[-1]['campos'] = resto
        elif clave == 'FILA':
            tablas[-1]['filas'].append(resto.split('\t'))
        else:
            raise ValueError('linea desconocida: %r' % linea)
    for t in tablas:
        tabla = dbf.Table(t['ruta'], t['campos'], codepage='cp1252', dbf_type='db3')
        tabla.open(dbf.READ_WRITE)
        try:
            tipos = []
            for nombre in tabla.field_names:
                tipo = tabla.field_info(nombre).field_type
                tipos.append(chr(tipo) if isinstance(tipo, int) else str(tipo)[-1])
            for fila in t['filas']:
                fila = fila + [''] * (len(tipos) - len(fila))
                tabla.append(tuple(valor(tp, v) for tp, v in zip(tipos, fila)))
        finally:
            tabla.close()


def main():
    try:
        if len(sys.argv) == 3 and sys.argv[1] == 'crear':
            crear(sys.argv[2])
        else:
            print(__doc__)
            return 2
    except Exception as e:  # reported to the test through the exit code
        print('tablas.py: %s: %s' % (type(e).__name__, e), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
