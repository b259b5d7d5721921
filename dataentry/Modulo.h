#pragma once
// The data module: the databases "Tarvel" (the program folder) and "TarvelPl"
// (the templates under plantillas/general) and the shared table objects on the
// work tables, alive for the whole run. Windows open and close these objects;
// the module closes them all before the work tables are recreated and when it
// ends.
#include "platform/Tabla.h"

#include <filesystem>
#include <vector>

class TDataMod
{
  public:
    // Defines both databases on `dirPrograma` (the program folder by default).
    explicit TDataMod(const std::filesystem::path& dirPrograma = {});
    ~TDataMod();
    TDataMod(const TDataMod&) = delete;
    TDataMod& operator=(const TDataMod&) = delete;

    // Makes every table object inactive (a modified row is posted).
    void CierraTablas();
    // Empties the error table and leaves it open on one new, empty row.
    void VaciaErrores();

    // Every table object of the module, in declaration order.
    const std::vector<plat::Tabla*>& Tablas() const { return tablas_; }

    plat::BaseDatos Database;       // "Tarvel"
    plat::BaseDatos DatabasePlanti; // "TarvelPl"

    // While non-zero the table event handlers return at once.
    int SinEventos = 0;
    // 1 while a data check runs.
    int Comprobando = 0;
    // Non-zero while the data and solution windows position each other.
    int Sincronizando = 0;

    plat::Tabla TablaNomAsg, TablaNomAsgList, TablaProf, TablaProfList, TablaGrup, TablaGrupList, TablaAula,
        TablaAulaList, TablaAsig, TablaAsigEstruct, TablaAsigProf, TablaConex, TablaErrores, TablaTextosCelda,
        TablaDepart, TablaProfTemp, TablaGrupTemp, TablaAulaTemp, TablaAsigTemp, TablaNomAsgPl, TablaNivCurPl,
        TablaNivCurPlList, TablaAsigCurPl, TablaNomAsgPlList, TablaAsigEditSes, TablaSoluc, TablaSinColocar,
        TablaFijas, TablaMarcadas, TablaReasig, TablaColocadas, TablaNoPref, TablaNoProhib, TablaNoAlter,
        TablaConfGen, TablaInfoProf, TablaProfDisp;

    // The index each object opens with ("" = physical order).
    static const char* IndiceInicial(const plat::Tabla& t);

  private:
    std::vector<plat::Tabla*> tablas_;
};

extern TDataMod* DataMod;
