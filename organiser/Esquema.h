#pragma once
// The tables of an organiser data folder, as data: every table, its fields in
// order and its index tags. CreaTablas, the conversion of old folders and the
// tests read this one description; every other part of the organiser opens
// these tables by name through the database "GRUPOS".
//
// Index tags live in memory (no .mdx is written): a table counts as present
// when its .dbf is, and opening one builds the tags registered here by name.
#include "platform/tablas/DbfArchivo.h"

#include <string>
#include <string_view>
#include <vector>

namespace organizador {

// The database name under which every table of the data folder in use is opened.
inline constexpr const char* kBaseDatos = "GRUPOS";

struct TablaEsquema
{
    std::string Nombre; // as the organiser names it: "NomAsg", "cursos", ...
    std::vector<plat::DefCampo> Campos;
    std::vector<plat::DefIndice> Tags;
    // tipos2, tipgrup2 and conex: the step-5 working tables, made empty every
    // time CreaTablas runs.
    bool DeTrabajo = false;
};

// The twelve tables in the order CreaTablas treats them.
const std::vector<TablaEsquema>& EsquemaGrupos();
// A table of the schema by name (case ignored); null when unknown.
const TablaEsquema* BuscaTablaEsquema(std::string_view nombre);
// The file stem the organiser writes: the table name in lower case ("nomasg").
std::string RaizArchivo(const TablaEsquema& t);

// The two tags that step 1 adds to a student table in use.
std::vector<plat::DefIndice> TagsAlumEnUso();

// Makes every table's tags known by name, so tables written in an earlier run
// (or by another program) open with them.
void RegistraIndicesGrupos();
// Step 1's check of the student table: from now on `alum` also opens with the
// tags GRUPO and OPCION. Nothing is written.
void RegistraTagsAlumEnUso();

// Creates the missing tables of the database `baseDatos` (by default the data
// folder in use): the nine stored tables only when their .dbf is missing
// (an existing one keeps its rows and layout), the three working tables
// always, empty. Throws plat::ErrorTabla when a table cannot be made; the
// tables before it are already made.
void CreaTablas(std::string_view baseDatos = kBaseDatos);

} // namespace organizador
