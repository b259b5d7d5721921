#pragma once
// Closing results of the modal windows (the values their openers test). The
// engine reads them too: the placement report's result decides the put.

namespace modelo {

enum ResultadoModal : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

} // namespace modelo
