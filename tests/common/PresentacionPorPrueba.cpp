// Every test starts with a presentation of its own, put in use before its
// fixture is made and dropped when it ends: what one test's configuration or
// language wrote never reaches the next one run by the same program.
#include "model/FormatoCelda.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class PresentacionPorPrueba : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        presentacion_ = std::make_unique<modelo::TPresentacion>();
        enUso_.emplace(*presentacion_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        enUso_.reset();
        presentacion_.reset();
    }

    std::unique_ptr<modelo::TPresentacion> presentacion_;
    std::optional<modelo::PresentacionEnUso> enUso_;
};

const bool instalado = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PresentacionPorPrueba);
    return true;
}();

} // namespace
