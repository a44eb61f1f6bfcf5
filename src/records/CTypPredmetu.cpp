// CTypPredmetu: a subject type of old documents, with the renaming of the old
// default type names on load.

#include "records/CTypPredmetu.h"

#include <initializer_list>
#include <string>

#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CVolno.h"

IMPLEMENT_DYNCREATE(CTypPredmetu, CRokObject)

namespace {
/// The translation of a string resource's text id (the given id when the resource is not
/// registered), or the fallback when there is no translation.
std::string ResourceTextOr(int nResource, const char* pszTextId, const char* pszFallback) {
    std::string id = LoadResourceString(nResource);
    if (id.empty()) id = pszTextId;
    std::string text = TranslateText(id);
    // An id without a translation comes back as itself: no text to show.
    if (text.empty() || ParseTextId(text) >= 0) return pszFallback;
    return text;
}

bool EqualsAnyOf(const std::string& name, std::initializer_list<const char*> texts) {
    for (const char* p : texts)
        if (name == ExpandLegacyNameText(p)) return true;
    return false;
}
}  // namespace

bool TranslateLegacyTypPredmetuName(const std::string& stored, std::string& name) {
    const std::string old = name;
    // '?' stands for the bytes EF BF BD (see ExpandLegacyNameText).
    bool bRenamed = true;
    if (EqualsAnyOf(stored, {"?a?k? predmet", "Ta?k? predmet", "Neh?z tant?rgy"}))
        name = ResourceTextOr(63087, "#2226", "Difficult");
    else if (EqualsAnyOf(stored, {"?ahk? predmet", "K?nny? tant?rgy"}))
        name = ResourceTextOr(63088, "#2423", "Normal");
    else if (EqualsAnyOf(stored, {"?pln? vo?no", "Teljesen szabad"}))
        name = ResourceTextOr(63089, "#1687", "Easy");
    else
        bRenamed = false;
    // A renamed type is compared by its new name, another by what the file holds.
    if (EqualsAnyOf(bRenamed ? name : stored, {"Vo?n? predmet", "Teljesen szabad"}))
        name = ResourceTextOr(63089, "#1687", "Easy");
    return name != old;
}

CTypPredmetu::CTypPredmetu() {
    m_pVolno = new CVolno(VolnoKindSubject);
    m_pVolno->SetOwner(this);
}

CTypPredmetu::~CTypPredmetu() {
    delete m_pVolno;
    m_pVolno = nullptr;
}

void CTypPredmetu::AttachOwner(CObject* pOwner) {
    CRokObject::AttachOwner(pOwner);
    if (m_pVolno) m_pVolno->SetOwner(this);
}

void CTypPredmetu::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    if (ar.IsLoading()) {
        std::string stored;
        ar.ReadText(m_strName, &stored);
        TranslateLegacyTypPredmetuName(stored, m_strName);
    } else {
        ar << m_strName;
    }
    ar.Exchange(m_strShortName);
    m_pVolno->Serialize(ar);
}
