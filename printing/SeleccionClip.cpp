/*
 * Turns the dialog's texts into options: numbers through EnteroInicial, the abbreviation list
 * framed by ListaAbreviaturas in the form EnListaAbreviaturas searches.
 */
#include "printing/SeleccionClip.h"

#include "platform/Win1252.h"
#include "printing/NumeroTexto.h"

namespace impresion {

std::string ListaAbreviaturas(std::string_view texto)
{
    texto = plat::SinBlancosFinales(texto);
    if (texto.empty()) return {};
    std::string l = ",";
    l += texto;
    l += ',';
    return l;
}

bool EnListaAbreviaturas(const std::string& lista, const std::string& abrev)
{
    // With both commas in the key only a whole entry matches: "B" is found in ",A,B," but not in
    // ",AB,".
    std::string clave = ",";
    clave += abrev;
    clave += ',';
    return lista.find(clave) != std::string::npos;
}

TOpcionesClip OpcionesClip(const TCamposSeleccionClip& c)
{
    TOpcionesClip o;
    o.SoloActual = c.SoloActual;
    o.Desde = EnteroInicial(c.Desde);
    o.Hasta = EnteroInicial(c.Hasta);
    o.Lista = ListaAbreviaturas(c.Lista);
    o.Depart = plat::SinBlancosFinales(c.Depart);
    o.Marcas = c.Marcas;
    o.Ident = c.Ident;
    o.Dias = c.Dias;
    o.Horas = c.Horas;
    return o;
}

} // namespace impresion
