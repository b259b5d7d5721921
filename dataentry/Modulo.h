#pragma once
// The data module: the databases "Tarvel" (the program folder) and "TarvelPl"
// (the templates under plantillas/general) and the shared table objects on the
// work tables, alive for the whole run. Windows open and close these objects;
// the module closes them all before the work tables are recreated and when it
// ends.
#include "platform/tablas/Tabla.h"

#include <filesystem>
#include <string>
#include <vector>

namespace entrada {

class InterfazMarco;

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

    // ---- the data module's side of the data services (ServiciosDatos) ----
    // Appends one row TABLA, LINEA, ITEM, TEXTO to the error table and posts
    // it (opening the table when it is closed; a pending empty row is
    // reused). Sets HayErrores for a LINEA of 0 or more and ErroresEnAsig for
    // such a row about "ASIG".
    void AnadeError(const std::string& texto, const std::string& tabla, int linea, int item);
    // The checking mark: while set, the change handlers do nothing.
    void PonComprobando(int valor) { Comprobando = valor; }
    // Holds (false) or releases (true) the controls of both subject-line table
    // objects; calls nest and must pair.
    void ActivaVistasAsig(bool activas);
    // Numbers the shown rows of TablaAsig 1..n into N in the order of the
    // index IndiceAsig (through N2; the table ends on index "N") and returns
    // their ID in that order. false when TablaAsig is not open.
    bool RenumeraTablaAsig(std::vector<int>& idsEnOrden);

    // The data frame as the new-record rules and the transfers see it; the
    // frame installs itself while it is open (nullptr: a headless stand-in
    // with empty filter bar, no active tab and no side panels).
    void FijaMarco(InterfazMarco* marco);
    InterfazMarco& Marco();

    // Every table object of the module, in declaration order.
    const std::vector<plat::Tabla*>& Tablas() const { return tablas_; }

    plat::BaseDatos Database;       // "Tarvel"
    plat::BaseDatos DatabasePlanti; // "TarvelPl"

    // While non-zero the table event handlers return at once. A counter:
    // raise it only through SinEventosAmbito, so nested writers never clear
    // an outer writer's scope.
    int SinEventos = 0;
    class SinEventosAmbito
    {
      public:
        explicit SinEventosAmbito(TDataMod& m) : m_(m) { ++m_.SinEventos; }
        ~SinEventosAmbito() { --m_.SinEventos; }
        SinEventosAmbito(const SinEventosAmbito&) = delete;
        SinEventosAmbito& operator=(const SinEventosAmbito&) = delete;

      private:
        TDataMod& m_;
    };
    // Non-negative while a new-record rule runs: the slot being given to the
    // new row (1 for subject names). The change handlers ignore rows meanwhile.
    int IdNuevo = -1;
    // 1 while a data check runs.
    int Comprobando = 0;
    // Non-zero while the data and solution windows position each other.
    int Sincronizando = 0;
    // N given to the last new subject name, subject line or teacher-subject
    // row; the frame also stores here the N of the current row of the
    // subject-name and subject-line grids.
    int NNuevo = 0;
    // What a subject name's new abbreviation has reached in memory as it was
    // typed and not yet in the tables: the subject lines, and whether
    // teacher-subject rows. They are written with the name's row, under one
    // hold (Renombrado.h); a row that is not written drops them.
    std::vector<int> LineasRenombradas;
    bool AsigProfRenombrada = false;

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
    InterfazMarco* marco_ = nullptr;
};

extern TDataMod* DataMod;

} // namespace entrada
