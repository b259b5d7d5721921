#include "model/Cargas.h"
