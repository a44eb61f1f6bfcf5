/*
 * Describes which text parts a printed card shows, where they sit and in what font, and stores,
 * copies and creates such descriptions. The enabled flags, positions and fonts are parallel arrays
 * sharing the EPart index, so a part's number is also its place in the archive. CreateForKind
 * first lays out a print kind and then adjusts it for the mode, so the order of its show and hide
 * calls matters.
 */
#include "printing/CPrintKartaStyle.h"

#include "model/RokTypes.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CPrintKartaStyle, CRokObject)

CPrintKartaStyle::CPrintKartaStyle() {
    // The ratio -1.0 marks a font not yet chosen; Serialize turns that mark into 0.1 on loading.
    for (CPrintFont& f : m_aFont) f.SetDefaultFont(-1.0);
    // Subjects at the centre, teachers bottom-right, classrooms bottom-left, group names top-right.
    m_abEnabled = {1, 1, 1, 1, 0, 0, 0};
    m_anPos = {0, 4, 3, 2, 0, 0, 0};
}

void CPrintKartaStyle::Serialize(CArchive& ar) {
    // Storing uses the current format in full, while loading follows the version of the file the
    // style came from.
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion : GetFileVersion();
    ar.Exchange(m_nReserved152);
    ar.Exchange(m_nSubjectNameCol);
    ar.Exchange(m_nTeacherNameCol);
    ar.Exchange(m_bHideWholeClassGroup);
    ar.Exchange(m_bHideHomeRoom);
    for (int i = 0; i < kParts; ++i) {
        // Skipped parts have no bytes in the file, so reading them would shift all that follows. A
        // version 240 file holds part 5 but not part 6.
        if ((i == 5 && nVersion < 238) || (i == 6 && nVersion < 248)) continue;
        ar.Exchange(m_abEnabled[static_cast<std::size_t>(i)]);
        ar.Exchange(m_anPos[static_cast<std::size_t>(i)]);
        m_aFont[static_cast<std::size_t>(i)].Serialize(ar);
    }
    // From an older file the four keys aren't read and keep the values the object already had,
    // which for a new style is -1.
    if (nVersion >= 234) {
        ar.Exchange(m_nDlzka);
        ar.Exchange(m_nPocetRiadkov);
        ar.Exchange(m_nPrintArea);
        ar.Exchange(m_nBezTriedyAleboUcitela);
    }
    if (nVersion >= 238) ar.Exchange(m_bClassesWithGroups);
    if (ar.IsLoading()) {
        for (CPrintFont& f : m_aFont)
            if (f.m_dRatio == -1.0) f.SetDefaultFont(0.1);
        // Parts absent from the file get the same default whatever font they held before the load.
        if (nVersion < 238) m_aFont[5].SetDefaultFont(0.1);
        if (nVersion < 248) m_aFont[6].SetDefaultFont(0.1);
    }
}

// Of the record base just the year pointer is taken over.
void CPrintKartaStyle::CopyFrom(const CPrintKartaStyle& o) {
    m_pRok = o.m_pRok;
    m_nReserved152 = o.m_nReserved152;
    m_abEnabled = o.m_abEnabled;
    m_anPos = o.m_anPos;
    for (std::size_t i = 0; i < m_aFont.size(); ++i) {
        // The fonts are copied field by field, which leaves the target's memory-only
        // m_nFixedHeight untouched.
        m_aFont[i].m_dRatio = o.m_aFont[i].m_dRatio;
        m_aFont[i].m_nLastHeight = o.m_aFont[i].m_nLastHeight;
        m_aFont[i].m_LogFont = o.m_aFont[i].m_LogFont;
    }
    m_bHideWholeClassGroup = o.m_bHideWholeClassGroup;
    m_nTeacherNameCol = o.m_nTeacherNameCol;
    m_nSubjectNameCol = o.m_nSubjectNameCol;
    m_bHideHomeRoom = o.m_bHideHomeRoom;
    m_bClassesWithGroups = o.m_bClassesWithGroups;
    m_nDlzka = o.m_nDlzka;
    m_nPocetRiadkov = o.m_nPocetRiadkov;
    m_nPrintArea = o.m_nPrintArea;
    m_nBezTriedyAleboUcitela = o.m_nBezTriedyAleboUcitela;
}

// Returns a new object that the caller has to take over. The fonts keep the constructor's unset
// mark of -1.0.
CPrintKartaStyle* CPrintKartaStyle::CreateForKind(CRok* pRok, int nKind, int nMode) {
    auto* p = new CPrintKartaStyle;
    p->m_pRok = pRok;
    // Clears the constructor's general layout, so a part is drawn only if the kind's case below
    // shows it.
    p->m_abEnabled.fill(0);
    p->m_anPos.fill(0);
    p->m_bClassesWithGroups = 0;
    // A later show overrides an earlier one, which is how the mode adjustments move a part. Hiding
    // changes the flag alone and keeps the position.
    const auto show = [p](EPart part, int nPos) {
        p->m_abEnabled[part] = 1;
        p->m_anPos[part] = nPos;
    };
    const auto hide = [p](EPart part) { p->m_abEnabled[part] = 0; };
    const auto options = [p](bool bHideHomeRoom) {
        p->m_bHideWholeClassGroup = 1;
        p->m_nTeacherNameCol = 0;
        p->m_nSubjectNameCol = 0;
        p->m_bHideHomeRoom = bHideHomeRoom ? 1 : 0;
    };
    switch (nKind) {
    case 0:
    case 8:
    case 11:
    case 22:
    case 5:
        options(true);
        show(Subjects, 0);
        // Kind 5 shares this case but shows the subject alone.
        if (nKind != 5) {
            show(Teachers, 4);
            show(Classrooms, 3);
            show(GroupNames, 2);
        }
        if (nMode == 2) {
            hide(Teachers);
            hide(GroupNames);
            hide(Classes);
        }
        break;
    case 1:
    case 9:
    case 12:
    case 23:
    case 24:
    case 6:
        options(false);
        show(Classes, 0);
        if (nKind != 6) {
            show(Subjects, 1);
            show(Classrooms, 2);
            show(GroupNames, 5);
        }
        // Mode 1 keeps the layout above. For kind 9, mode 0 hides the classes and moves the
        // subjects from 1 to 0; mode 2 moves the classes to 4 and puts the subjects at 0. Both
        // hide the group names and leave the classrooms at 2.
        if (nMode == 0) {
            hide(Classes);
            show(Subjects, 0);
            hide(GroupNames);
        } else if (nMode == 2) {
            show(Classes, 4);
            show(Subjects, 0);
            hide(GroupNames);
        }
        break;
    case 3:
    case 10:
    case 13:
        options(false);
        show(Classes, 0);
        show(Subjects, 1);
        show(GroupNames, 5);
        show(Teachers, 2);
        // Without groups the teachers take position 0 from the classes, and the subjects stay at
        // 1. Mode 2 keeps the classes at 0 and drops the teachers and group names.
        if (nMode == 0) {
            hide(Classes);
            hide(GroupNames);
            show(Subjects, 1);
            show(Teachers, 0);
        } else if (nMode == 2) {
            show(Classes, 0);
            hide(Teachers);
            hide(GroupNames);
        }
        break;
    case 7:
        options(false);
        show(Classes, 0);
        // Kind 7 ends up with one part at position 0: the teachers in mode 0, the classes in the
        // other modes.
        if (nMode == 0) {
            hide(Classes);
            hide(GroupNames);
            hide(Subjects);
            show(Teachers, 0);
        } else if (nMode == 2) {
            show(Classes, 0);
            hide(Teachers);
            hide(GroupNames);
        }
        break;
    case 2:
        options(true);
        show(Subjects, 0);
        show(Teachers, 3);
        show(Classrooms, 4);
        hide(GroupNames);
        // The part is hidden but given position 2, so switching its flag on later places it there
        // rather than at 0.
        p->m_anPos[GroupNames] = 2;
        break;
    case 17:
        options(true);
        show(Subjects, 0);
        show(Teachers, 3);
        break;
    case 4:
        options(true);
        show(Classes, 4);
        show(Count, 2);
        show(Teachers, 8);
        break;
    case 18:
        options(true);
        show(Classes, 4);
        show(Count, 2);
        break;
    case 15:
        options(true);
        show(Count, 8);
        break;
    case 25:
        options(true);
        show(Classes, 0);
        break;
    case 19:
    case 20:
    case 21:
        // These kinds don't call options, so the flags for the whole-class group and the home room
        // keep their member default of 1.
        p->m_nSubjectNameCol = 0;
        show(Subjects, 0);
        break;
    // Other kinds return a style with no part enabled.
    default: break;
    }
    return p;
}
