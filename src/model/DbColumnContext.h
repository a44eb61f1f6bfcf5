#pragma once
// What a record's exchange-row operations need of the exchange table they are
// read or written for: the key pseudo-columns and the names of the custom
// fields behind the custom-field columns. The exchange layer implements it.

#include <string>

class CFastObList;
class CRokObject;

class IDbColumnContext {
public:
    virtual ~IDbColumnContext() = default;
    /// The record's key text in key mode 0..2 (columns 0 "id", 1 "ids", 2 "id2").
    virtual std::string GetObjectKeyText(const CRokObject& record, int nMode) const = 0;
    /// Writes the record's key in mode 0..2; false when the value cannot be taken.
    virtual bool SetObjectKeyText(CRokObject& record, int nMode, const std::string& text) = 0;
    /// Name of the record custom field behind column 98..107 of the table; empty when none.
    virtual std::string GetCustomFieldName(int nColumn) const = 0;

    // What row forms need of the database they exchange with (DbKeyKind in model/DbFields.h).
    /// The key text by which a record is referenced in the database's tables.
    virtual std::string GetKeyOf(const CRokObject* /*pRecord*/, int /*nKeyKind*/) const { return {}; }
    /// The records' keys joined with ",".
    virtual std::string GetKeyList(const CFastObList& /*records*/, int /*nKeyKind*/) const { return {}; }
    /// Appends the records of the ","-separated keys in key order; keys that do not resolve are left out.
    virtual void ResolveKeyList(const std::string& /*keys*/, int /*nKeyKind*/, CFastObList& /*out*/) const {}
    /// The record of one key, or null.
    virtual CRokObject* FindObjectByKey(int /*nKeyKind*/, const std::string& /*key*/) const { return nullptr; }
    /// Number of decimals and the decimal separator for numbers written as text.
    virtual int GetDecimals() const { return 2; }
    virtual char GetDecimalSeparator() const { return '.'; }
    /// Added to day indexes in day columns (0 or 1).
    virtual int GetDayNumberBase() const { return 0; }
};

/// Exchange columns the record base answers.
enum CommonDbColumn : int {
    DbColumnId = 0,
    DbColumnIds = 1,
    DbColumnId2 = 2,
    DbColumnName = 5,
    DbColumnShort = 6,
    DbColumnUniqueId = 38,
    DbColumnColor = 51,
    DbColumnCustomFirst = 98,
    DbColumnCustomLast = 107,
};
