#pragma once
// CNastavenieSheet: the school settings sheet of a timetable, in tabs: the basic data (the
// school's name and year, periods, days, the weekend), the school's location, the
// timetable-type questions and the bell times. OK writes what the pages edit into the school
// year and marks the document modified; the counts the user confirmed on the basic-data page
// apply at once.

#include "wizard/dlg/CPuxSheet.h"

class CPuxDoc;
class CWizardZaklUdaje;
class CWizardTypPuxvrhu;
class CWizardTypPuxvrhuOtazky;
class CNastZvoneniePage;

/// The sheet's caption string.
inline constexpr int IDS_NASTAVENIE_SHEET = 62489;

class CNastavenieSheet : public CPuxSheet {
public:
    explicit CNastavenieSheet(CPuxDoc& doc, CWnd* pParent = nullptr);
    ~CNastavenieSheet() override;

    /// The sheet's Cancel in the user's language.
    bool OnInitDialog() override;
    void OnOK() override;

    CWizardZaklUdaje* m_pZaklUdaje = nullptr;
    CWizardTypPuxvrhu* m_pLocation = nullptr;
    CWizardTypPuxvrhuOtazky* m_pOtazky = nullptr;
    CNastZvoneniePage* m_pZvonenie = nullptr;

private:
    CPuxDoc& m_doc;
};
