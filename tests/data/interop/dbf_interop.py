#!/usr/bin/env python3
"""Independent reader/writer for the dBase interoperability test.

  dbf_interop.py volcar TABLA.dbf SALIDA.txt
      Reads TABLA with Debian's python3-dbf and writes every record, field by
      field, as Windows-1252 lines "campo<TAB>tipo<TAB>valor" (a line "--"
      ends each record, "*" before it marks a deleted one).
  dbf_interop.py escribir TABLA.dbf
      Creates TABLA with python3-dbf (dBase III with memo file) and fills the
      rows the C++ test expects.
Exit code 0 on success; any failure prints the reason and exits with 1.
"""
import datetime
import sys

import dbf


def texto(valor):
    if valor is None:
        return ''
    if isinstance(valor, bool):
        return 'T' if valor else 'F'
    if isinstance(valor, float):
        return repr(valor)
    if isinstance(valor, int):
        return str(valor)
    if isinstance(valor, datetime.date):
        return valor.strftime('%Y%m%d')
    return escapa(str(valor).rstrip(' '))


def escapa(s):
    return (s.replace('\\', '\\\\').replace('\r', '\\r').replace('\n', '\\n')
            .replace('\t', '\\t'))


def volcar(ruta, salida):
    tabla = dbf.Table(ruta, codepage='cp1252', dbf_type='db3')
    tabla.open(dbf.READ_ONLY)
    try:
        lineas = []
        campos = tabla.field_names
        for registro in tabla:
            for nombre in campos:
                info = tabla.field_info(nombre)
                tipo = info.field_type
                tipo = chr(tipo) if isinstance(tipo, int) else str(tipo)
                lineas.append('%s\t%s\t%s' % (nombre.upper(), tipo[-1], texto(registro[nombre])))
            lineas.append('*--' if dbf.is_deleted(registro) else '--')
    finally:
        tabla.close()
    with open(salida, 'w', encoding='cp1252', newline='\n') as f:
        f.write('\n'.join(lineas) + '\n')


def escribir(ruta):
    tabla = dbf.Table(ruta,
                      'NOMBRE C(30); CORTO N(6,0); LARGO N(11,0); REAL N(19,4); '
                      'SI L; DIA D; NOTAS M',
                      codepage='cp1252', dbf_type='db3')
    tabla.open(dbf.READ_WRITE)
    try:
        tabla.append(('Mar\u00eda \u00bd', -32768, 2147483647, 2.5, True,
                      datetime.date(2024, 2, 29), 'Memo con \u00bd y\r\nsalto'))
        tabla.append(('', 0, -7, -0.125, False, None, ''))
        tabla.append(('\u00d1and\u00fa', 12, 3, 1234.5678, None, None,
                      'x' * 350 + '\x1a' + 'x' * 349))
        dbf.delete(tabla[1])
    finally:
        tabla.close()


def main():
    try:
        if len(sys.argv) == 4 and sys.argv[1] == 'volcar':
            volcar(sys.argv[2], sys.argv[3])
        elif len(sys.argv) == 3 and sys.argv[1] == 'escribir':
            escribir(sys.argv[2])
        elif len(sys.argv) == 2 and sys.argv[1] == 'prueba':
            pass  # the module imports: the reader is there
        else:
            print(__doc__)
            return 2
    except Exception as e:  # reported to the test through the exit code
        print('dbf_interop: %s: %s' % (type(e).__name__, e), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
