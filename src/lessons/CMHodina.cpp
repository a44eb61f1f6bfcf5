#include "lessons/CMHodina.h"

CMHodina::CMHodina() = default;
CMHodina::~CMHodina() = default;
