/*
 * Gives the base helper an empty tree entry and a fixed name.
 */
#include "engine/expressions/CMicroHelper.h"

#include "engine/expressions/SDumpLinks.h"

IMPLEMENT_DYNAMIC(CMicroHelper, CObject)

void CMicroHelper::Describe(SDumpLinks&) {}

std::string CMicroHelper::GetDebugName() const { return "MicroHelper"; }
