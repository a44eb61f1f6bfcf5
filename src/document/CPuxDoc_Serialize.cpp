// The timetable archive (".pux"): the document header, the school year, the
// document-level objects and a closing text, every optional item gated by the
// one format version stored first. The writer always stores the current version.

#include <climits>
#include <vector>

#include "document/CPositionsRecord.h"
#include "document/CPuxDoc.h"
#include "document/CVyberVeci.h"
#include "lessons/CVztah.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "online/CFeedback.h"
#include "platform/CArchive.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintKartyManag.h"
#include "printing/render/CTlacZostava.h"
#include "records/CPredmet.h"
#include "students/CZiak.h"

namespace {
// Stores and loads a whole document through SerializeDocument, which picks the direction from the
// archive and runs the follow-up work on success. Fields carry no names in the file, so the store
// and the load must handle them in the same order and with the same types; a new field needs a
// version test in the load. The file version read is kept in the document and also steers the next
// store. After the reading, the load fills in default reports, brings derived data up to date and
// resets the undo history.
constexpr const char* kOpeningMagic = "ZELQA";
constexpr const char* kClosingMagic = "ZELQA_END";
// The lowest version the load turns away: the newest readable one is still accepted, the next one
// is not.
constexpr int kFirstNewerVersion = kNewestReadableFileVersion + 1;

constexpr const char* kNotADocumentLog = "This is not an valid Tyv Loramesh document.";
constexpr const char* kNotADocumentBox =
    "This is not an valid Tyv Loramesh document. Either the file was corrupted or some other document "
    "type(eg WORD) was saved with the .pux extension.";
constexpr const char* kReportRepairQuestion =
    "There was a problem loading your report settings. Do you want to clear this info and use defaults?";

/// Advisor flags a file of that version carries.
int AdvisorFlagCount(int nVersion) {
    // The file holds no count of flags, so the version must give it: 399 means 12 flags, 400 means
    // 13, 802 means 16. A wrong number would shift all fields read afterwards.
    if (nVersion < 326) return 10;
    if (nVersion < 400) return 12;
    if (nVersion < 802) return 13;
    return 16;
}

/// Selection lists a file of that version carries (from 104 on).
int SelectionListCount(int nVersion) {
    // Version 220 gives 4 lists, 221 gives 5 and 271 gives 6.
    if (nVersion <= 220) return 4;
    if (nVersion <= 270) return 5;
    return 6;
}

}  // namespace

// The archive points to this document while its parts are serialized, and the earlier pointer is
// put back on return and on an exception alike. False comes from a load that refused a newer file,
// and AfterSerialize is then skipped; other failures reach the caller as exceptions.
bool SerializeDocument(CPuxDoc* pDoc, CArchive& ar) {
    CObject* pOldDocument = ar.m_pDocument;
    ar.m_pDocument = pDoc;
    bool bResult = true;
    try {
        if (ar.IsStoring())
            pDoc->SerializeStore(ar);
        else
            bResult = pDoc->SerializeLoad(ar);
    } catch (...) {
        ar.m_pDocument = pOldDocument;
        throw;
    }
    ar.m_pDocument = pOldDocument;
    if (bResult) pDoc->AfterSerialize();
    return bResult;
}

void CPuxDoc::Serialize(CArchive& ar) { SerializeDocument(this, ar); }

std::vector<std::uint8_t> CPuxDoc::SaveToBytes() {
    CArchive ar;
    SerializeDocument(this, ar);
    return ar.GetBuffer();
}

// Returns false for a file of a newer version and throws for a wrong opening text or a negative
// version, so callers have to handle both.
bool CPuxDoc::LoadFromBytes(const std::vector<std::uint8_t>& data) {
    CArchive ar(data);
    return SerializeDocument(this, ar);
}

// --- store ---------------------------------------------------------------------------------

void CPuxDoc::SerializeStore(CArchive& ar) {
    CRok& rok = *m_pRok;
    ar << static_cast<std::int32_t>(kCurrentFileVersion) << std::string(kOpeningMagic);
    ar << static_cast<std::int32_t>(0);  // the legacy-name flag is never written

    ar << m_timeCreated;
    m_timeSaved = CTime::GetCurrentTime();
    const CTimeSpan spanSinceOpened = m_timeSaved - m_timeOpened;
    // The editing time starts afresh with this session when the file was too old to hold one or
    // when a reset was asked for; otherwise the session is added to the stored total. A total of
    // 10 hours and a session of 2 gives 12.
    if (m_nFileVersion < 2 || m_bResetEditingTime)
        m_spanEditing = spanSinceOpened;
    else
        m_spanEditing = m_spanEditing + spanSinceOpened;
    ar << m_spanEditing << m_timeSaved;

    rok.Serialize(ar);
    // Words 0 to 8 go here and word 9 follows the legacy fields, since the load expects it there,
    // from version 50 on.
    for (int i = 0; i < 9; ++i) ar << static_cast<std::int32_t>(rok.m_nOptionWord[static_cast<std::size_t>(i)]);
    ar << m_nLegacyA << m_strLegacyText << m_nLegacyB << m_nLegacyC << m_nLegacyD;
    ar << static_cast<std::int32_t>(rok.m_nOptionWord[9]);

    m_pCardPrint->m_pDoc = this;
    m_pCardPrint->Serialize(ar);
    ar << static_cast<std::int32_t>(0);  // reserved
    m_pFeedback->Serialize(ar);

    // The number of lists is not written; the load takes it from SelectionListCount, so a change
    // in the size of m_Selections needs a new version step there.
    for (CXList& list : m_Selections) {
        ar << static_cast<std::int32_t>(list.GetCount());
        for (CObject* p : list) p->Serialize(ar);
    }

    ar << m_bViewOption;
    rok.m_pSettings->Serialize(ar);
    // Files older than 220 kept these card-print values in the settings; they move across
    // now and reach the file with the next save.
    if (m_nFileVersion < 220 && !m_bBackupCopy) rok.m_pSettings->CopyLegacyCardPrint();

    // The reports are renumbered from 0 in list order at each save, so the record ids in the file
    // match their positions.
    int nIndex = 0;
    for (CObject* p : m_Zostavy) static_cast<CTlacZostava*>(p)->m_nRecordId = nIndex++;
    m_Zostavy.SerializeObjects(ar, RUNTIME_CLASS(CTlacZostava), m_pRok);

    // The file format keeps the password byte by byte, in the clear.
    ar << static_cast<std::int32_t>(m_strPassword.size());
    ar.Write(m_strPassword.data(), m_strPassword.size());
    ar << m_strTypeChoice1 << m_strTypeChoice2 << m_strExtraText1;
    ar << m_strPrintFooter << m_strExtraText3;
    // The load reads this text into m_strSavedBy, not back into the environment.
    ar << GetPuxDocEnvironment().m_strInstallationId;

    // The answered questions only: a question missing from the file reads as unanswered, so
    // a file that held no answers saves as it loaded.
    std::vector<const CTypPuxvrhuOtazky*> answered;
    for (CObject* p : m_QuestionAnswers)
        if (const auto* pItem = static_cast<const CTypPuxvrhuOtazky*>(p); pItem->m_nAnswer != -1)
            answered.push_back(pItem);
    ar << static_cast<std::int32_t>(answered.size());
    for (const CTypPuxvrhuOtazky* pItem : answered)
        ar << static_cast<std::int32_t>(pItem->m_nId) << static_cast<std::int32_t>(pItem->m_nAnswer);

    // One byte per flag without a count; AdvisorFlagCount must agree with the size of this array
    // for the current version.
    for (bool b : m_bAdvisorKindOff) ar << static_cast<std::uint8_t>(b ? 1 : 0);

    ar << m_strStampCreated;
    // A scratch copy keeps the stamp it has. It also writes two empty texts in place of the
    // position records, because the load reads two texts there in any case.
    if (!m_bScratchCopy) RefreshSavedStamp();
    ar << m_strStampSaved;
    if (m_bScratchCopy)
        ar << std::string() << std::string();
    else
        ar << FormatPositionsRecord(*m_Positions) << FormatPositionsRecord(GetApplicationPositions());

    ar << m_nShellValue << std::string(kClosingMagic);
}

// The stamp is the save time in seconds as decimal text, so m_timeSaved must be set first, as
// SerializeStore does near its start.
void CPuxDoc::RefreshSavedStamp() { m_strStampSaved = std::to_string(m_timeSaved.GetTime()); }

// --- load ----------------------------------------------------------------------------------

bool CPuxDoc::SerializeLoad(CArchive& ar) {
    // Whatever the load ends in, the year is read anew: nothing kept of it stands.
    NoteYearChanged();
    CRok& rok = *m_pRok;
    std::int32_t nVersion = 0;
    ar >> nVersion;
    // Kept for the next store, which uses it to decide on the editing time and on the old
    // card-print values.
    m_nFileVersion = nVersion;
    // The opening text exists from version 248 on. It is checked before the test for newer
    // versions, so foreign data that happens to start with a large number is refused as no
    // document instead of being called a newer one.
    if (nVersion >= 248) {
        std::string magic;
        ar >> magic;
        if (magic != kOpeningMagic) RefuseWrongMagic();
    }
    if (nVersion >= kFirstNewerVersion) {
        const std::string& download = GetPuxDocEnvironment().m_strDownloadUrl;
        tyvBox(TranslateText("#2908") + (download.empty() ? std::string() : "\n" + download), "",
               MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // A negative number passes both tests above without reading an opening text and is stopped
    // here, before any other field is read.
    if (nVersion < 0) CArchive::ThrowBadFormat("Bad format version");

    // Cleared first, so that loading an older file into a used document does not keep the former
    // value.
    m_nOldSubjectNames = 0;
    if (nVersion >= 19) ar >> m_nOldSubjectNames;
    // The session measured by the next store starts here.
    m_timeOpened = CTime::GetCurrentTime();
    if (nVersion >= 2) ar >> m_timeCreated >> m_spanEditing >> m_timeSaved;

    rok.Serialize(ar);

    if (nVersion >= 3) {
        std::int32_t w = 0;
        ar >> w;
        rok.m_nOptionWord[0] = w;
        // Before version 257 this one word set the distribution for the whole year, so it is
        // spread over the subjects: 0 gives level 3, anything else level 4. The subjects must
        // already have been read.
        if (nVersion < 257)
            for (CPredmet* pPredmet : rok.m_lstPredmety) pPredmet->m_nDistributionLevel = w != 0 ? 4 : 3;
        ar >> w;
        rok.m_nOptionWord[1] = w;
        // In mode 1 a value of 1 is turned into 0, except in a scratch copy, which keeps what the
        // file holds.
        if (!m_bScratchCopy && rok.m_nMode == 1 && rok.m_nOptionWord[1] == 1) rok.m_nOptionWord[1] = 0;
        for (std::size_t i = 2; i < 5; ++i) {
            ar >> w;
            rok.m_nOptionWord[i] = w;
        }
    }
    if (nVersion >= 4)
        for (std::size_t i = 5; i < 9; ++i) {
            std::int32_t w = 0;
            ar >> w;
            rok.m_nOptionWord[i] = w;
        }
    if (nVersion >= 11) ar >> m_nLegacyA;
    m_strLegacyText.clear();
    if (nVersion >= 30) ar >> m_strLegacyText;
    m_nLegacyB = 0;
    if (nVersion >= 41) ar >> m_nLegacyB;
    m_nLegacyC = 0;
    if (nVersion >= 60) ar >> m_nLegacyC;
    if (nVersion >= 48) ar >> m_nLegacyD;
    // These two are read to move past them in the file; whatever was there, they end as 0 and 1.
    m_nLegacyA = 0;
    m_nLegacyD = 1;

    for (CVztah* pVztah : rok.m_lstVztahy) pVztah->UpdateDescription();

    // The value for files below version 50, which do not hold this word.
    rok.m_nOptionWord[9] = 1;
    if (nVersion >= 50) {
        std::int32_t w = 0;
        ar >> w;
        rok.m_nOptionWord[9] = w;
    }

    // Created when missing even for files below 53, because the store uses the object without a
    // test.
    if (!m_pCardPrint) m_pCardPrint = new CPrintKartyManag(this);
    if (nVersion >= 53) {
        m_pCardPrint->m_pDoc = this;
        m_pCardPrint->Serialize(ar);
    }
    if (nVersion >= 60) {
        std::int32_t nReserved = 0;
        ar >> nReserved;
    }
    if (nVersion >= 63) m_pFeedback->Serialize(ar);
    if (nVersion >= 104) {
        // Emptied first, or a second load would add its selections to the old ones.
        for (CXList& list : m_Selections) list.RemoveAll();
        const int nLists = SelectionListCount(nVersion);
        for (int i = 0; i < nLists; ++i) {
            const std::int32_t n = ar.ReadCount("the document", "saved selections", 2);
            for (std::int32_t k = 0; k < n; ++k) {
                auto* pSel = new CVyberVeci(m_pRok);
                m_Selections[static_cast<std::size_t>(i)].AddTail(pSel);
                pSel->Serialize(ar);
            }
        }
    }
    if (nVersion >= 108) ar >> m_bViewOption;
    // Version 200 is the exception in the range: its files are read as having no settings block
    // here. Reading one would take bytes that belong to the next field.
    if (nVersion >= 123 && nVersion != 200) rok.m_pSettings->Serialize(ar);
    rok.ApplyPohladKindsSetting();

    RepairClassDivisions();

    if (nVersion >= 223) {
        // The old reports go before the new ones are read, so the two sets do not mix. Files below
        // 223 skip this block and rely on EnsureDefaultZostavy.
        DeleteAllZostavy();
        m_Zostavy.SerializeObjects(ar, RUNTIME_CLASS(CTlacZostava), m_pRok);
        // Files saved before the daily attendance sheet and the duty and class lists had their
        // rows and columns hold those reports without them: they take them as new ones do.
        for (CObject* p : m_Zostavy) AddBuiltInExtras(*static_cast<CTlacZostava*>(p));
    }
    EnsureDefaultZostavy();
    ApplyBuildingColours();

    m_strPassword.clear();
    if (nVersion >= 255) {
        const std::int32_t n = ar.ReadCount("the document", "password bytes", 1);
        for (std::int32_t i = 0; i < n; ++i) {
            std::uint8_t c = 0;
            ar >> c;
            m_strPassword += static_cast<char>(c);
        }
    }
    if (nVersion >= 269) ar >> m_strTypeChoice1 >> m_strTypeChoice2 >> m_strExtraText1;
    if (nVersion >= 294) ar >> m_strPrintFooter;
    if (nVersion >= 295) ar >> m_strExtraText3;
    if (nVersion >= 300) ar >> m_strSavedBy;
    if (nVersion >= 314) ReadQuestionAnswers(ar);
    if (nVersion >= 316) SerializeAdvisorFlags(ar, AdvisorFlagCount(nVersion));
    if (nVersion >= 318) {
        std::string positions;
        ar >> m_strStampCreated >> m_strStampSaved >> positions >> m_strSaverPositions;
        // The record is cleared before parsing, so no earlier positions remain beside those of the
        // file. The saver's application positions stay as text in m_strSaverPositions.
        ClearPositionsRecord(*m_Positions);
        ParsePositionsRecord(*m_Positions, positions);
    }
    // This number stands between the positions and the closing text, so it has to be read first.
    if (nVersion >= 402) ar >> m_nShellValue;
    if (nVersion >= 248) {
        std::string closing;
        ar >> closing;  // not checked
    }

    // Asked once the fields are read, because the answer can reset the reports and the test needs
    // their final number.
    AskReportSettingsRepair();

    for (CZiak* pZiak : rok.m_lstZiaci) pZiak->SyncSeminarHodina();
    ResetUndo();
    return true;
}

// Reports to the activity log when one is set, otherwise in a message box, and then throws in both
// cases, so the caller never continues past a wrong opening text.
void CPuxDoc::RefuseWrongMagic() {
    const SPuxDocEnvironment& env = GetPuxDocEnvironment();
    if (env.m_ActivityLog)
        env.m_ActivityLog(kNotADocumentLog);
    else
        tyvBox(kNotADocumentBox, "", MB_OK | MB_ICONERROR);
    throw CUserException();
}

void CPuxDoc::ReadQuestionAnswers(CArchive& ar) {
    const std::int32_t n = ar.ReadCount("the document", "questionnaire answers", 8);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t nId = 0, nAnswer = 0;
        ar >> nId >> nAnswer;
        // An answer for a question this program does not ask is kept, never offered, so that
        // it survives the next save.
        CTypPuxvrhuOtazky* pFound = nullptr;
        // The search includes entries added earlier in this loop, so when the file repeats an id,
        // the later answer replaces the earlier one instead of adding a second entry.
        for (CObject* p : m_QuestionAnswers) {
            auto* pItem = static_cast<CTypPuxvrhuOtazky*>(p);
            if (pItem->m_nId == nId) pFound = pItem;
        }
        if (pFound)
            pFound->m_nAnswer = nAnswer;
        else
            m_QuestionAnswers.AddTail(new CTypPuxvrhuOtazky(nId, nAnswer));
    }
}

void CPuxDoc::SerializeAdvisorFlags(CArchive& ar, int nCount) {
    // Older files hold fewer flags than the program has: for version 320 the first 10 are read and
    // the rest keep their present values.
    for (int i = 0; i < nCount && i < kAdvisorKinds; ++i) {
        bool& b = m_bAdvisorKindOff[static_cast<std::size_t>(i)];
        ar.ExchangeByteFlag(b);
    }
}

// Acts from kReportRepairThreshold reports upwards. Quiet mode shows no question and counts as
// yes, so the reports are then reset at once.
void CPuxDoc::AskReportSettingsRepair() {
    if (m_Zostavy.GetCount() < kReportRepairThreshold) return;
    const bool bYes = IsQuietMode() || tyvBox(kReportRepairQuestion, "", MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (bYes) ResetPrintReports();
}

// Runs after stores and loads alike. Backup and scratch copies leave at once, so writing one does
// not mark the document as saved or cancel a requested reset of the editing time.
void CPuxDoc::AfterSerialize() {
    if (m_bBackupCopy || m_bScratchCopy) return;
    SetModifiedFlag(false);
    m_bResetEditingTime = false;
    const SPuxDocEnvironment& env = GetPuxDocEnvironment();
    if (!env.m_bSuppressRefresh && env.m_RefreshControls) env.m_RefreshControls(this);
}
