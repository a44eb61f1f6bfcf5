// CTriedaHelper: the class's constraints, in the two steps of the model build.

#include "engine/constraints/ClassConstraints.h"
#include "engine/constraints/HeuristicConstraints.h"
#include "engine/constraints/InfoConstraints.h"
#include "engine/constraints/MinStudentsHeuristic.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/constraints/RelationConstraints.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakHelper.h"
#include "model/CRok.h"
#include "records/CTrieda.h"

namespace {

// These keys must equal the kTriedaKey constants in ClassConstraints.cpp: here a key decides
// whether a constraint is built, there PrepareChecks uses it to decide how strict the checks are.
constexpr int kTriedaHelperKeyBlocks = 262144;
constexpr int kTriedaHelperKeyLoadPerDay = 131072;
constexpr int kTriedaHelperKeyRules = 256;

}  // namespace

// First build step. The constructors enter themselves in this helper's list, so their results are
// not kept. The class's ranges and aggregates must be ready by now, since the constructors read
// them.
void CTriedaHelper::CreateConstraints() {
    CAlgoritmus& alg = *m_pGenerator;
    const CTrieda& trieda = *m_pTrieda;
    AddKrizikovaPoziciaConstraint(this, false, 2);
    AddOtaznikyOptimizeConstraint(this, kTriedaHelperKeyRules);
    if (!alg.IsZlavaOff(kTriedaHelperKeyBlocks) && !m_bNoBlok) new CPodmBlok(this);
    // A class kept per student has its lunch rule per student helper.
    if (trieda.m_bLunch && !m_bPoZiakoch) new CPodmObed(this);
    // The class is passed along with the student because the lunch range and the settings belong
    // to the class, while the lessons come from the student.
    if (trieda.m_bLunch && m_bPoZiakoch)
        for (CObject* p : m_Ziaci) new CPodmObed(this, static_cast<CZiakHelper*>(p));
    // A limit of 0 gets through here; CPodmTriedaMaxDni raises it to 1.
    if (trieda.GetMaxDni() >= 0) new CPodmTriedaMaxDni(this);
    new CPodmTriedaDveKartyNaPozicii(this);
    if (!alg.IsZlavaOff(kTriedaHelperKeyRules) && trieda.m_bMaxNeedsPreparation) new CPodmPriprava(this);
    AddVztahConstraintsFirstPass(this);
    if (!alg.IsZlavaOff(kTriedaHelperKeyLoadPerDay) && trieda.m_bPeriodsPerDay) {
        // A minimum of 0 demands nothing and needs no constraint, whereas a maximum of 0 is a real
        // limit.
        if (trieda.m_nMinPeriodsPerDay > 0) new CPodmTriedaMinDenHodin(this);
        if (trieda.m_nMaxPeriodsPerDay >= 0) new CPodmTriedaMaxDenHodin(this);
    }
    // The constructor needs a class teacher to pick the lessons, so the setting alone is not
    // enough.
    if (!alg.IsZlavaOff(kTriedaHelperKeyRules) && trieda.m_bClassTeacherPos && trieda.GetTriednyUcitel())
        new CPodmTriednickaHodina(this);
    // With fewer than two buildings there can be no change of building to forbid.
    if (!alg.IsZlavaOff(kTriedaHelperKeyRules) && alg.GetHelpers(HelperKindBudova).GetCount() >= 2 &&
        alg.GetRok()->m_bOneBuildingPerDay)
        new CPodmTriedaVJednejBudoveZaDen(this);
    if (!alg.IsZlavaOff(kTriedaHelperKeyRules) && trieda.m_bKoncitNaraz) new CPodmSkupinyMusiaSpolu(this);
    AddSingleCardRequired(this);
    new CPodmI_MoznychHodin(this);
    if (m_pTriedny) new CPodmI_TriednyObsadeny(this);
    if (m_pTrieda->GetZiakCount() > 0) new CPodmI_TriedaPocetZiakov(this);
}

// Second build step, for constraints that need the first pass done.
void CTriedaHelper::CreateRelationConstraints() {
    AddVztahConstraintsSecondPass(this);
    // The count covers the lessons of the whole CRok, not of this class: at 1001 lessons this
    // warning is left out for all classes.
    if (m_pGenerator->GetRok()->m_lstHodiny.GetCount() <= 1000 && !m_bNoBlok) new CPodmW_NezaplnitelnaPoziciaVBloku(this);
}

void CTriedaHelper::AddMinStudentsHeuristic() {
    if (!m_Ziaci.IsEmpty()) BuildMinStudentsHeuristic(this);
}
