#pragma once
// The door to the one owner of Tarvel's windows. The program creates the
// owner at start (it makes the main window, which makes the frames, the
// solution windows and the dialogs) and installs it here; code that is not
// handed the main window reaches it through this door, never through a
// pointer a window sets on itself. Without an owner installed there is no
// main window, and every caller does without it.
class TMainForm;

class InterfazVentanasTarvel
{
  public:
    virtual ~InterfazVentanasTarvel() = default;

    // The main window, while it exists.
    virtual TMainForm* Principal() { return nullptr; }
    // The help's contents (the wizards' "Ayuda"), while the main window exists.
    virtual void AbreAyuda() {}
};

// The owner installed, or one that knows no window; never null.
InterfazVentanasTarvel& VentanasTarvel();
// Puts `v` in place (null: none); returns the one it replaces.
InterfazVentanasTarvel* InstalaVentanasTarvel(InterfazVentanasTarvel* v);
