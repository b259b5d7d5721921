#pragma once
// The name of each case of a parameterised test: its index, then its `nombre`
// with every character gtest does not take in a name written as '_'. Names of
// their own keep a case found by name from one run to the next.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tvtest {

struct NombreCaso
{
    template <class Caso> std::string operator()(const ::testing::TestParamInfo<Caso>& info) const
    {
        std::string n = std::to_string(info.index) + "_" + info.param.nombre;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    }
};

} // namespace tvtest
