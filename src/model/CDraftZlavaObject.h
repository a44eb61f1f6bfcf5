#pragma once
// CDraftZlavaObject: one relaxation group of draft mode, a record of the school
// year. The year keeps the nineteen groups in a fixed order; a child entry belongs
// to the nearest entry before it that is not a child. In draft mode a group is
// switched off (inactive), in force strictly (active, state 0) or in force relaxed
// (active, state 1); a parent whose children differ is mixed (state -9). The
// generator asks by the group's key, which is the record id.

#include <string>

#include "model/CRokObject.h"

/// The keys of the relaxation groups, one bit each, in the year's order.
enum ZlavaKey : int {
    ZlavaTeacherTimeOff = 1,
    ZlavaClassTimeOff = 2,
    ZlavaRoomTimeOff = 4,
    ZlavaSubjectTimeOff = 8,
    ZlavaRoomAssignment = 16,
    ZlavaTeacherRules = 128,
    ZlavaTeacherGaps = 8192,
    ZlavaTeacherLoadPerDay = 16384,
    ZlavaTeacherConsecutive = 32768,
    ZlavaTeacherOther = 65536,
    ZlavaClassRules = 256,
    ZlavaClassBlocks = 262144,
    ZlavaClassLoadPerDay = 131072,
    ZlavaClassOther = 524288,
    ZlavaSubjectRules = 1024,
    ZlavaRelations = 32,
    ZlavaEvenDistribution = 64,
    ZlavaGroup2048 = 2048,
    ZlavaLessonStudents = 4096,
};

/// States of an entry.
enum ZlavaState : int {
    ZlavaStateStrict = 0,
    ZlavaStateRelax = 1,
    ZlavaStateMixed = -9,
};

class CDraftZlavaObject : public CRokObject {
    DECLARE_DYNCREATE(CDraftZlavaObject)
public:
    CDraftZlavaObject() = default;
    /// An inactive, strict entry with the key as its record id.
    CDraftZlavaObject(int nKey, const std::string& name, bool bChild);

    /// The relaxation key (the record id).
    int GetKey() const { return m_nRecordId; }
    /// Sets the entry (state 1 when relaxed, else 0). A child then recomputes its parent; a
    /// top-level entry gives the same flag and state to its children.
    void SetState(bool bActive, bool bRelax);

    /// The name shown: while the group keeps the name the year gave it, that name in the
    /// current language (so a change of language renames it); a name given since, as it is.
    const std::string& GetName() const override;

    /// "inactive", "activedraft_relax", "activedraft_mixed" or "activedraft_strict".
    std::string GetStatePictureName() const;
    /// Column 29300 the state picture name, 29301 the name, other columns the base text.
    std::string GetColumnText(int nColumn) const override;

    bool m_bActive = false;             ///< false: the group is switched off in draft mode
    int m_nZlavaState = ZlavaStateStrict;
    bool m_bChild = false;
    int m_nReserved = -1;               ///< kept for the draft panel, not read by the generator

private:
    std::string m_strMadeName;          ///< the name the year gave the group, in its language then
    mutable std::string m_strShownName;  ///< GetName's answer for a group keeping that name
};

/// The name the year gives the group of the key, in the current language; empty for a key that
/// names no group.
std::string DefaultZlavaGroupName(int nKey);
