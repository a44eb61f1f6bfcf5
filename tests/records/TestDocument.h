#pragma once
// The test document and the archive round trip now live in tests/support.

#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"
