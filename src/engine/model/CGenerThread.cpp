/*
 * Holds one generator number per thread, so a thread's setting reaches only itself.
 */
#include "engine/model/CGenerThread.h"

namespace {

thread_local int t_nGeneratorThreadNumber = 0;

}  // namespace

int GetGeneratorThreadNumber() { return t_nGeneratorThreadNumber; }

void SetGeneratorThreadNumber(int nNumber) { t_nGeneratorThreadNumber = nNumber; }
