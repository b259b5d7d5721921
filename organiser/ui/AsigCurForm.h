#pragma once
// Step 4, "Asignaturas por curso": the working course's subjects, derived
// from its students when the window opens and shown in three grids by kind
// (optional, common, not used). The optional subjects take what the
// automatic organisation needs; the group-limit columns beyond the course's
// group count are hidden.
#include "organiser/ui/Editores.h"

class TAsigCurForm : public TFormEditor
{
    Q_OBJECT
  public:
    explicit TAsigCurForm(TControlaForm* asistente);

    // What the common and not-used grids present of asigcur (their layout
    // for the line menu): every field but the thirty group limits.
    static const std::vector<std::string>& CamposSinLimites();

    void FormActivate();

  protected:
    bool event(QEvent* e) override;
    void FormClose() override;

  private:
    void NuevoRegistro(plat::Tabla& t, int tipo);

    plat::Tabla& TAsigCurOpt;
    plat::Tabla& TAsigCurCom;
    plat::Tabla& TAsigCurNoUs;
    plat::RejillaTabla* DBGridAsigCurOpt = nullptr;
    plat::RejillaTabla* DBGridAsigCurCom = nullptr;
    plat::RejillaTabla* DBGridAsigCurNoUs = nullptr;
    QSplitter* SplitVert = nullptr;
    QTextEdit* Explicacion = nullptr;
    std::string pendiente_; // CUENTA or NASALUM changed in the row being written
    bool propagando_ = false;
    bool hayCurso_ = false; // the working course has a row in `cursos`
};

// The unit's two numbers: the N of the last row given, and the working
// course's group count as last read (kept from one opening to the next).
extern int UltimoN;
extern int NumGruposCurso;
