#pragma once
// What the records need of the layers above them (the document, the views, the
// generator) while the year is open: one interface that the year holds. The
// default object answers "nothing there"; the document installs its own, tests
// install fakes. Nothing here is static, so several years (a generator thread's
// copy, an undo copy) each see their own wiring.

#include <string>

class CFastObList;
class CKarta;
class CRok;
struct KartaLook;

class IRokServices {
public:
    virtual ~IRokServices() = default;

    /// Adds what only a running generator knows to a card's look (its value 0..1 in m_fValue);
    /// unchanged when none. The card fills its own colours and text before it asks.
    virtual void GetKartaLook(const CKarta* /*pKarta*/, KartaLook& /*look*/) const {}
    /// Generates cards for the relationships' objects (the document's generation command);
    /// false when the year has no generator behind it.
    virtual bool GenerateForKarta(CRok* /*pRok*/, CFastObList& /*objects*/) { return false; }
    /// Runs the supervision-duty generator over the year's duties with the year's weights (it
    /// shows its own progress); false when the year has no generator behind it.
    virtual bool RunDozorGenerator(CRok& /*rok*/) { return false; }
    /// Cards may be drawn with a gradient (switched off for printing and plain exports).
    virtual bool IsCardGradientAllowed() const { return true; }

    /// The shared "nothing there" object.
    static IRokServices& Null();
};
