#pragma once
// CPrintKartyManag: the document's classic print settings: card print styles, one
// print grid and one page header per print kind (0..28), the bell-time texts, the
// per-teacher print settings and two small per-kind tables. The document stores
// it in its file; the printing code reads it.

#include <array>
#include <cstdint>

#include "core/CXList.h"
#include "printing/CPrintGridParts.h"
#include "printing/CPrintManag.h"

class IPrintDocument;

class CPrintKartyManag : public CPrintManag {
public:
    static constexpr int kPrintKinds = 29;

    explicit CPrintKartyManag(IPrintDocument* pDoc);
    ~CPrintKartyManag() override;
    CPrintKartyManag(const CPrintKartyManag&) = delete;
    CPrintKartyManag& operator=(const CPrintKartyManag&) = delete;

    IPrintDocument* m_pDoc;  ///< owning document, not owned; set again before every Serialize
    std::array<CPrintHeader, kPrintKinds> m_aHeader;
    CXList m_listZvonenie{true};   ///< CPrintZvonenie
    CXList m_listStyles{true};     ///< CPrintKartaStyle
    std::array<CPrintMriezka, kPrintKinds> m_aGrid;
    std::int32_t m_bSubjectRecordOption = 0;  ///< memory only
    CXList m_listNastUcitel{true};  ///< CPrintNastUcitel
    std::array<std::int32_t, kPrintKinds> m_anKindFlagA{};
    std::array<std::int32_t, kPrintKinds> m_anKindFlagB{};
    struct SKindColours {
        std::int32_t m_nFarba1 = 0, m_nFarba2 = 0, m_nFarbaLeftOnly = 0, m_nFarbaLeftOnlyTriangle = 0;
    };
    std::array<SKindColours, kPrintKinds> m_aKindColours{};

    /// Every grid and header back to the defaults of its kind; both flag tables 1,
    /// both colouring modes 0.
    void InitPrintKinds();
    /// The card styles deleted, every grid and header of its kind's defaults, every class of
    /// the year its default colour and no print report keeps a card style.
    void ResetDefaults() override;
    void DeleteAllStyles() { m_listStyles.RemoveAll(); }
    void DeleteAllNastUcitel() { m_listNastUcitel.RemoveAll(); }

    /// Styles, 29 grids, bell-time texts, then from version 62 the 29 headers and the
    /// teacher settings, from 117 the flag pairs and from 121 the colouring modes.
    void Serialize(CArchive& ar) override;
};
