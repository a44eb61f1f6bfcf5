#pragma once
// A stand-in for the timetable document in record tests: it answers the format
// version (so old-version byte streams can be loaded) and the copy flags.

#include <cstdint>
#include <vector>

#include "model/IRokDocument.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"

struct CTestDocument : IRokDocument {
    int m_nVersion = kCurrentFileVersion;
    bool m_bScratch = false;
    bool m_bModified = false;
    int GetFileVersion() const override { return m_nVersion; }
    bool IsScratchCopy() const override { return m_bScratch; }
    void SetModifiedFlag(bool bModified) override { m_bModified = bModified; }
};

/// Writes an object into memory and reads it back into another, both through Serialize.
template <class T>
void ArchiveRoundTrip(T& src, T& dst) {
    CArchive out;
    src.Serialize(out);
    CArchive in(out.GetBuffer());
    dst.Serialize(in);
}
