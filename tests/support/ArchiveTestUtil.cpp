/*
 * Stores objects into memory through their own Serialize and reads them back, so that tests can
 * compare the bytes or a second copy. The year's round trip is its store followed by the checked
 * load.
 */
#include "support/ArchiveTestUtil.h"

#include <gtest/gtest.h>

#include "core/CRecord.h"
#include "model/CRok.h"

ArchiveBytes StoreToBytes(CObject& obj, int nCodePage) {
    CArchive out;
    if (nCodePage != 0) out.SetCodePage(nCodePage);
    obj.Serialize(out);
    return out.GetBuffer();
}

ArchiveBytes StoreYearToBytes(CRok& rok) { return StoreToBytes(rok); }

void LoadYearFromBytes(CRok& rok, const ArchiveBytes& bytes) {
    CArchive in(bytes);
    rok.Serialize(in);
    // Leftover bytes mean that writing and reading disagree about the layout. The failure is only
    // recorded, so the caller goes on with the year as read.
    EXPECT_EQ(in.GetRemaining(), 0u) << "bytes left after reading the year";
}

std::unique_ptr<CRok> YearRoundTrip(CRok& rok, IRokDocument* pDocument) {
    auto read = std::make_unique<CRok>(pDocument);
    LoadYearFromBytes(*read, StoreYearToBytes(rok));
    return read;
}

void PutInt32(CArchive& ar, int nValue) { ar << static_cast<std::int32_t>(nValue); }

void PutIdList(CArchive& ar, std::initializer_list<int> ids) {
    PutInt32(ar, static_cast<int>(ids.size()));
    for (int nId : ids) PutInt32(ar, nId);
}

int RecordIdOrMinusOne(const CObject* p) {
    const auto* pRecord = dynamic_cast<const CRecord*>(p);
    return pRecord ? pRecord->GetRecordId() : -1;
}
