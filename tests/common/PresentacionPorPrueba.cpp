// Every test starts with a presentation and a language of its own, put in use
// before its fixture is made and dropped when it ends: what one test's
// configuration or language file wrote never reaches the next one run by the
// same program.
#include "model/FormatoCelda.h"
#include "model/Idioma.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class PresentacionPorPrueba : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        presentacion_ = std::make_unique<modelo::TPresentacion>();
        idioma_ = std::make_unique<modelo::TIdioma>();
        presentacionEnUso_.emplace(*presentacion_);
        idiomaEnUso_.emplace(*idioma_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        idiomaEnUso_.reset();
        presentacionEnUso_.reset();
        idioma_.reset();
        presentacion_.reset();
    }

    std::unique_ptr<modelo::TPresentacion> presentacion_;
    std::unique_ptr<modelo::TIdioma> idioma_;
    std::optional<modelo::PresentacionEnUso> presentacionEnUso_;
    std::optional<modelo::IdiomaEnUso> idiomaEnUso_;
};

const bool instalado = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PresentacionPorPrueba);
    return true;
}();

} // namespace
