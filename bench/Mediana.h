#pragma once

#include <algorithm>
#include <vector>

// The benches report the median of their rounds: one slow round on a shared
// machine does not move it.
inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
