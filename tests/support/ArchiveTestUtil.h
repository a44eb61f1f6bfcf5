#pragma once
// Archive helpers of the tests: objects and whole years stored into memory and read
// back, hand-written archive items, and the contents of record lists.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/CArchive.h"
#include "platform/CObject.h"

class CRecord;
class CRok;
struct IRokDocument;

using ArchiveBytes = std::vector<std::uint8_t>;

/// The bytes the object's Serialize writes; a code page of 0 keeps the archive's default.
ArchiveBytes StoreToBytes(CObject& obj, int nCodePage = 0);

/// Writes an object into memory and reads it back into another, both through Serialize.
template <class T>
void ArchiveRoundTrip(T& src, T& dst) {
    CArchive out;
    src.Serialize(out);
    CArchive in(out.GetBuffer());
    dst.Serialize(in);
}

/// The bytes of a whole year.
ArchiveBytes StoreYearToBytes(CRok& rok);
/// Reads a whole year from the bytes; a test failure when bytes are left over.
void LoadYearFromBytes(CRok& rok, const ArchiveBytes& bytes);
/// The year stored and read back into a new year of the document.
std::unique_ptr<CRok> YearRoundTrip(CRok& rok, IRokDocument* pDocument = nullptr);

/// Writes an int as the archive's int32.
void PutInt32(CArchive& ar, int nValue);
/// Writes an id list as the records do: the count, then each id.
void PutIdList(CArchive& ar, std::initializer_list<int> ids);

/// The record's id; -1 for null or an object that is no record.
int RecordIdOrMinusOne(const CObject* p);

/// The items of a list (CObList, CFastObList, CXList ...) in order.
template <class List>
std::vector<CObject*> ListItems(const List& list) {
    return {list.begin(), list.end()};
}
/// The record ids of a list's items in order (-1 for an empty entry).
template <class List>
std::vector<int> ListRecordIds(const List& list) {
    std::vector<int> ids;
    for (CObject* p : list) ids.push_back(RecordIdOrMinusOne(p));
    return ids;
}
