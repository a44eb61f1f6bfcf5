#pragma once
// The report grid's cells of the student lists: a student's seminar choice for one subject
// (kind 4), a course request's name with its importance icon and group (kind 9), the
// request's miniature week timetable with one band per seminar group meeting in each slot
// (kind 10), and the student's group in one division (kind 6). The student dialogs install
// them in their grids with InstallStudentReportCells.

#include <array>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "ui/CReportItem.h"

class CHodina;
class CPohlad;
class CReport;
class CSkupina;
class CZiakPredmet;

/// Kind 4: the student's request for the column's subject and the group the student sits in.
class CReportItemSeminar : public CReportItem {
    DECLARE_DYNAMIC(CReportItemSeminar)
public:
    using CReportItem::CReportItem;

    std::string m_strText;                    ///< the cell's text (compared and exported)
    CZiakPredmet* m_pRequest = nullptr;       ///< the request shown (found on refresh)
    CZiakPredmet* m_pFixedRequest = nullptr;  ///< given by the dialog: used instead of a search
    const CPohlad* m_pView = nullptr;         ///< the view whose texts and colours the cell follows
    int m_nGroup = 0;                         ///< the student's group; -1 none; 0 nothing to show
    bool m_bColour1Set = false;
    bool m_bColour2Set = false;
    COLORREF m_clrColour1 = 0;      ///< background from the view's first colouring
    COLORREF m_clrColour2 = 0;      ///< bottom stripe from the view's second colouring
    bool m_bSeminarLesson = false;  ///< the subject has a seminar lesson for the class

    void RefreshCaption() override;
    bool Draw(CDC& dc, const CRect& rc) override;
    int Compare(const CReportItem& other) const override;
    std::string GetExportStyle() const override;
};

/// Kind 9: a two-line request cell (icon, subject name; short name, group, alternative).
/// A row whose request has no subject is a separator row.
class CReportItemSeminarName : public CReportItem {
    DECLARE_DYNAMIC(CReportItemSeminarName)
public:
    using CReportItem::CReportItem;

    int m_nStatus = 0;  ///< the request's importance

    void RefreshCaption() override;
    bool Draw(CDC& dc, const CRect& rc) override;
    int Compare(const CReportItem& other) const override;
    /// The text colour of the request: grey for importance 4..7 or a request with a group,
    /// the error colour for one without a group of importance 0..3.
    COLORREF GetTextColour() const;
};

/// Kind 10: the request's subject as a miniature week timetable.
class CReportItemStudentPuxvrh : public CReportItem {
    DECLARE_DYNAMIC(CReportItemStudentPuxvrh)
public:
    static constexpr int kMaxBands = 1000;

    using CReportItem::CReportItem;

    int m_nSortKey = 0;
    std::array<CRect, kMaxBands> m_bandRects{};
    std::array<CHodina*, kMaxBands> m_bandLessons{};
    int m_nBandCount = 0;
    CZiakPredmet* m_pRequest = nullptr;
    /// The band colours of the last drawing (for the window tests and the menu).
    std::array<COLORREF, kMaxBands> m_bandColours{};

    void RefreshCaption() override;
    bool Draw(CDC& dc, const CRect& rc) override;
    int Compare(const CReportItem& other) const override;
    /// The lesson of the band under the point (cell coordinates of the last drawing); null none.
    CHodina* GetLessonAt(const CPoint& point) const;
};

/// Kind 6: the student's group in the division the column names ("A, B" lists its groups).
class CReportItemDelenie : public CReportItem {
public:
    using CReportItem::CReportItem;

    CSkupina* m_pGroup = nullptr;

    void RefreshCaption() override;
    bool Draw(CDC& dc, const CRect& rc) override;
    int Compare(const CReportItem& other) const override;
};

/// The base key of the timetable cell's sort by importance: 3 first, then 2, 1, 0, then 4, 5
/// and 7, then 6.
int StudentTimetableImportanceKey(int nImportance);
/// The report makes these cells for columns of kinds 4, 6, 9 and 10.
void InstallStudentReportCells(CReport& report);
