/*
 * Gives CProperty the run-time class information that its header declares.
 */
#include "model/CProperty.h"

IMPLEMENT_DYNAMIC(CProperty, CObject)
