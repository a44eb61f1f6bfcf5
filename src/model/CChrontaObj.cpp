/*
 * Gives the base answer that no field name is reserved.
 */
#include "model/CChrontaObj.h"

IMPLEMENT_DYNAMIC(CChrontaObj, CRecord)

bool CChrontaObj::GetBuiltInFieldValue(const std::string&, std::string&) const { return false; }
