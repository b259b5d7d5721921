#pragma once
// The data frame's searches, owned by the frame: the search dialog on the
// current grid's current column (created on first use, hidden when a page
// is left, freed with the frame) and the navigators' search of a teacher,
// group, room or connection.
#include <QPointer>
#include <QString>

#include <string>

class LadoBuscarMarco;
class TFormBuscar;
namespace entrada {
class TDataMod;
}

class BuscarMarco
{
  public:
    BuscarMarco(entrada::TDataMod& modulo, LadoBuscarMarco& marco);
    ~BuscarMarco();
    BuscarMarco(const BuscarMarco&) = delete;
    BuscarMarco& operator=(const BuscarMarco&) = delete;

    // The search dialog on the current grid's current column.
    void Busca();
    // Its caption names the column searched.
    void TituloBuscar();
    void OcultaBuscar();
    // A navigator's search ('P' teachers, 'G' groups, 'A' rooms, 'C'
    // connections): the chosen record becomes the current row.
    void BuscaEnNavegador(char tipo);
    // The navigators' search captions and messages from the language file.
    void TraduceTextos();

  private:
    entrada::TDataMod& m_;
    LadoBuscarMarco& marco_;
    QPointer<TFormBuscar> formBuscar_;
    // The captions of the teacher, group, room and connection searches: the
    // lists they search.
    QString tituloListaProf_, tituloListaGrup_, tituloListaAulas_, tituloConexiones_;
    std::string textoNoCoinciden_;
    std::string textoNoMasCoinciden_;
};
