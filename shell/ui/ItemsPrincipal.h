#pragma once
// The main window's menu items and tool buttons that its code and its tests
// reach, and through which the data frame's commands arrive: typed, so that
// code names an item the compiler knows and never looks one up by its name. Each is bound by its component
// name (objectName) once the menus and the tool bar are made, and stays for the window's whole life; a name
// the menus lack stops the window's construction.

// Menu items (a sub-menu's item is its menu's action).
enum class ItemMenu {
    MSincro,
    MReorganizarAutomat,
    MParametrosGenerales,
    MEditar,
    MMover,
    MPonerNoColocadas,
    MPonerEditada,
    MMoverNoCondic,
    MMoverMarcadas,
    MMoverEditada,
    MReorganizarSistema,
    MPonerActual,
    MSoluciones,
    MMarcoSoluciones,
    MExportar,
    MImprimir0,
    MImprimir,
    MSalvarestadoactual,
    MConfigurarplantillas0,
    MConfigurarPlantillas,
    MHist01, // the start menu's recent files, 1 to 5
    MHist02,
    MHist03,
    MHist04,
    MHist05,
    MHist1, // the data menu's recent files, 1 to 5
    MHist2,
    MHist3,
    MHist4,
    MHist5,
    MCortar,
    MCopiar,
    MPegar,
    MBorrar,
    MSuprimirLinea,
    MRecuperarLinea,
    MFiltro,
    MBuscar,
    MArchivo,
    MNuevosDatos,
    MAbrirDatos0,
    MSalvarDatos,
    MSalvarDatosComo,
    MAsistenteCombinarHorarios1,
    MAsistenteCombinarHorarios2,
    MRecuperarEstadosAnteriores,
    MImportarDatos0,
    MImportarDatos,
    MSalir,
    MInsertar,
    MMarcoDatos,
    MPonerTodas,
    MMoverActual,
    MCopiaSeguridad0,
    MCopiaSeguridad,
    MCambioIdioma,
    MCambioTextosImpHorarios0,
    MCambioTextosImpHorarios,
    MContenidos0,
    MComoUsarAyuda0,
    MAcercaDe0,
    Cuantos
};

// Tool buttons.
enum class BotonBarra {
    SpeedButton9, // print
    SBLayout3,    // only the solution shown
    SpeedButtonCorta,
    SpeedButtonCopia,
    SpeedButtonPega,
    SpeedButtonBusca,
    SpeedButtonFiltro,
    SpeedButtonQuitar,
    SpeedButtonPoner,
    SpeedButtonFijar,
    SpeedButtonfijartodo,
    SpeedButtonFijarhorario,
    SpeedButtonMarcar,
    SpeedButtonMarcartodo,
    SpeedButtonPermutar,
    SpeedButtonIntercambiar,
    SpeedButtonConfCelda,
    SpeedButtonCopiaClip,
    SpeedButtonEditar,
    SpeedButtonCopiar,
    SpeedButton4, // new data
    SpeedButton8, // open data
    SpeedButton3, // save data
    SpeedButton5, // new solution
    SBLayout1,    // data and solution shown
    SBLayout2,    // only the data shown
    Cuantos
};

// The component name each is bound by.
const char* NombreItem(ItemMenu i);
const char* NombreBoton(BotonBarra b);
