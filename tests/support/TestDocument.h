#pragma once
// A stand-in for the timetable document in record tests: it answers the format
// version (so old-version byte streams can be loaded) and the copy flags.

#include "model/IRokDocument.h"
#include "model/RokTypes.h"

struct CTestDocument : IRokDocument {
    int m_nVersion = kCurrentFileVersion;
    bool m_bScratch = false;
    bool m_bModified = false;
    int GetFileVersion() const override { return m_nVersion; }
    bool IsScratchCopy() const override { return m_bScratch; }
    void SetModifiedFlag(bool bModified) override { m_bModified = bModified; }
};
