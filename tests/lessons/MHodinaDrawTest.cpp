// The lesson descriptor's label texts, lesson-length texts, colours and the drawing of
// card boxes, checked on the calls a recording device context takes.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/CXList.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "model/IRokServices.h"
#include "model/RecordPalette.h"
#include "platform/CRecordingDC.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "support/TestDocument.h"

namespace {

constexpr COLORREF P(unsigned r, unsigned g, unsigned b) { return RGB(r, g, b) | kPaletteRelativeMark; }

/// Two terms, two weeks, five days; class 1A (whole; Boys, Girls), teacher Smith (SM),
/// Mathematics (MA) and the rooms R1 and Lab.
struct DrawSchool {
    CTestDocument doc;
    CRok rok{&doc};
    CTrieda* c1A = nullptr;
    CSkupina* whole = nullptr;
    CSkupina* boys = nullptr;
    CSkupina* girls = nullptr;
    CUcitel* smith = nullptr;
    CPredmet* math = nullptr;
    CUcebna* r1 = nullptr;
    CUcebna* lab = nullptr;

    DrawSchool() {
        rok.SetObdobieCounts(2, 2, 5);
        c1A = new CTrieda;
        c1A->m_strName = "Class 1A";
        c1A->m_strShortName = "1A";
        c1A->m_rgbColor = RGB(10, 20, 30);
        whole = AddGroup("whole", 0);
        boys = AddGroup("Boys", 1);
        girls = AddGroup("Girls", 1);
        c1A->RenumberSkupina();
        rok.AddTrieda(c1A, true);
        smith = new CUcitel;
        smith->m_strName = "Smith";
        smith->m_strShortName = "SM";
        smith->m_rgbColor = RGB(1, 2, 3);
        smith->m_rgbFontScreen = RGB(0, 0, 200);
        smith->m_bOwnFontColor = true;
        rok.AddUcitel(smith);
        math = new CPredmet;
        math->m_strName = "Mathematics";
        math->m_strShortName = "MA";
        math->m_rgbColor = RGB(200, 220, 240);
        rok.AddPredmet(math);
        r1 = AddRoom("Room 1", "R1");
        lab = AddRoom("Lab", "L");
    }
    CSkupina* AddGroup(const std::string& name, int nDelenie) {
        auto* g = new CSkupina;
        g->m_strNazov = name;
        g->m_nDelenie = nDelenie;
        g->m_bEntireClass = nDelenie == 0;
        c1A->AddSkupina(g);
        return g;
    }
    CUcebna* AddRoom(const std::string& name, const std::string& shortName) {
        auto* p = new CUcebna;
        p->m_strName = name;
        p->m_strShortName = shortName;
        rok.AddUcebna(p);
        return p;
    }
    /// A mathematics lesson of the groups taught by Smith, with its cards.
    CHodina* Lesson(std::vector<CSkupina*> groups, int nCount, int nLength, std::vector<CUcebna*> rooms = {}) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = math;
        p->m_nCount = nCount;
        p->m_nLength = nLength;
        for (CSkupina* g : groups) p->m_lstSkupiny.AddTail(g);
        p->m_lstUcitelia.AddTail(smith);
        if (!rooms.empty()) {
            p->m_nSlotCount = 1;
            for (CUcebna* r : rooms) p->GetSlotList(0).AddTail(r);
            p->RebuildSlotUcebna();
        }
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
        return p;
    }
    CHodina* SeminarLesson(int nGroup) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = math;
        p->m_lstSeminarTriedy.AddTail(c1A);
        p->m_nSeminarGroup = nGroup;
        rok.AddHodina(p);
        return p;
    }
    static CKarta* Card(const CHodina* pHodina, int i = 0) {
        return static_cast<CKarta*>(pHodina->m_lstKarty.GetAt(i));
    }
};

/// The value a running generator gives every card (negative: none).
struct FakeGeneratorServices : IRokServices {
    float m_fValue = -1.0f;
    bool IsCardGradientAllowed() const override { return false; }
    void GetKartaLook(const CKarta*, KartaLook& look) const override {
        if (m_fValue >= 0.0f) look.m_fValue = m_fValue;
    }
};

/// Plain fills for the geometry tests.
struct NoGradient : IRokServices {
    bool IsCardGradientAllowed() const override { return false; }
};

std::vector<COLORREF> Colours(CMHodina& m, int nMode, bool bAll = false, int nMax = 50) {
    std::vector<COLORREF> out(static_cast<std::size_t>(nMax));
    int nCount = -1;
    m.GetColours(nMode, nMax, out.data(), nCount, bAll);
    out.resize(static_cast<std::size_t>(nCount));
    return out;
}

const DrawEntry* FindFill(const CRecordingDC& dc, const CRect& rect) {
    for (const DrawEntry& e : dc.GetEntries())
        if (e.kind == DrawKind::FillSolidRect && e.rect == rect) return &e;
    return nullptr;
}

}  // namespace

TEST(MHodinaDrawTest, PeriodsAndStudentCountTexts) {
    DrawSchool s;
    CMHodina four;
    four.SetContextObject(s.c1A);
    four.AddHodina(s.Lesson({s.whole}, 4, 0));
    CMHodina ten;
    ten.AddHodina(s.Lesson({s.whole}, 10, 0));
    CMHodina weighted;  // 3 periods of a subject weighing 150
    s.math->m_nContractWeight = 150;
    weighted.m_bContractWeight = true;
    weighted.AddHodina(s.Lesson({s.whole}, 3, 0));
    CMHodina unequal;  // Boys 3, Girls 4
    unequal.SetContextObject(s.c1A);
    unequal.AddHodina(s.Lesson({s.boys}, 3, 0));
    unequal.AddHodina(s.Lesson({s.girls}, 4, 0));
    EXPECT_EQ(four.GetText(7, 0), "4");
    EXPECT_EQ(ten.GetText(7, 0), "10");
    EXPECT_EQ(weighted.GetText(7, 0), "4.5");
    EXPECT_EQ(unequal.GetText(7, 0), "*4");
    EXPECT_EQ(four.GetTextById(28004), "4");

    // Students: Boys 25, Girls unknown; Boys' lesson holds 30 at most.
    s.boys->m_nZiakCount = 25;
    CHodina* pBoys = s.Lesson({s.boys}, 1, 0);
    CHodina* pGirls = s.Lesson({s.girls}, 1, 0);
    pBoys->m_nMaxStudents = 30;
    CMHodina unknown;
    unknown.AddHodina(pGirls);
    CMHodina both;
    both.AddHodina(pBoys);
    both.AddHodina(pGirls);
    CMHodina boysOnly;
    boysOnly.AddHodina(pBoys);
    CMHodina none;
    struct Case {
        CMHodina* pDescriptor;
        int nCode;
        const char* text;
    };
    const Case cases[] = {
        {&unknown, 14, "(?)"},  {&both, 14, "(24)"},     {&boysOnly, 14, "(25)"},
        {&none, 15, "(0/0)"},   {&boysOnly, 15, "(25/30)"}, {&both, 15, "(24)"},  // Girls' lesson has no maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.pDescriptor->GetText(c.nCode, 0), c.text);
    }
}

TEST(MHodinaDrawTest, LengthTextWriterAndParser) {
    using Counts = std::array<int, CMHodina::kLengthCount>;
    struct Written {
        Counts counts;
        const char* text;
    };
    const Written written[] = {
        {{0, 0, 1}, "3*"},      {{0, 0, 2}, "33"},   {{25}, "=25"},  {{20}, "20"},      {{1}, "1"},
        {{2, 2}, "2211"},       {{0, 0, 0, 0, 0, 0, 0, 1}, "8*"},   {{1, 0, 1}, "31"}, {{}, ""},
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(FormatLengthText(w.counts.data()), w.text);
        if (*w.text == '\0') continue;
        Counts back{};
        ASSERT_TRUE(ParseLengthText(w.text, back.data()));
        EXPECT_EQ(back, w.counts);
    }

    struct Parsed {
        const char* text;
        bool bOk;
        Counts counts;
    };
    const Parsed parsed[] = {
        {"221", true, {1, 2}},       {"25", true, {0, 1, 0, 0, 1}}, {"=50", true, {50}}, {"1*", true, {1}},
        {"9*", false, {}},           {"=51", false, {}},            {"=0", false, {}},   {"", false, {}},
        {"0", false, {}},            {"30", false, {}},             {"*", false, {}},    {"12*", false, {}},
        {"2a", false, {}},           {"=", false, {}},              {"19", true, {19}},  {"-3", false, {}},
    };
    for (const Parsed& p : parsed) {
        SCOPED_TRACE(p.text);
        Counts counts{7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(ParseLengthText(p.text, counts.data()), p.bOk);
        if (p.bOk) {
            EXPECT_EQ(counts, p.counts);
        }
    }
}

TEST(MHodinaDrawTest, LengthTextOfAClassCell) {
    DrawSchool s;
    const auto cell = [&s](std::vector<CHodina*> lessons) {
        CMHodina m;
        m.SetContextObject(s.c1A);
        m.SetContextObject(s.math);
        for (CHodina* p : lessons) m.AddHodina(p);
        return m.GetLengthText();
    };
    EXPECT_EQ(cell({s.Lesson({s.whole}, 1, 2)}), "3*");
    EXPECT_EQ(cell({s.Lesson({s.whole}, 2, 2)}), "33");
    EXPECT_EQ(cell({s.Lesson({s.whole}, 25, 0)}), "=25");
    EXPECT_EQ(cell({s.Lesson({s.boys}, 2, 0), s.Lesson({s.girls}, 2, 0)}), "2");
    EXPECT_EQ(cell({s.Lesson({s.boys}, 2, 0), s.Lesson({s.girls}, 1, 1)}), "");  // the groups differ
    EXPECT_EQ(cell({}), "");
}

TEST(MHodinaDrawTest, ColourModes) {
    DrawSchool s;
    CHodina* pLesson = s.Lesson({s.whole}, 1, 0, {s.r1});
    CMHodina m;
    m.AddHodina(pLesson);
    EXPECT_EQ(Colours(m, 1), std::vector<COLORREF>{RGB(200, 220, 240)});
    EXPECT_EQ(Colours(m, 2), std::vector<COLORREF>{RGB(1, 2, 3)});
    EXPECT_EQ(Colours(m, 3), std::vector<COLORREF>{RGB(10, 20, 30)});
    EXPECT_TRUE(Colours(m, 4).empty());
    EXPECT_TRUE(Colours(m, 6).empty());  // R1 has no building
    EXPECT_TRUE(Colours(m, 0).empty());
    EXPECT_TRUE(Colours(m, 10).empty());

    // Mode 7: greys of the terms and weeks used, v = (i x W + j) x 255 / (T x W - 1).
    CKarta* pKarta = DrawSchool::Card(pLesson);
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 3, 2, 3));  // term 2, both weeks
    CMHodina card;
    card.AddKarta(pKarta);
    EXPECT_EQ(Colours(card, 7), (std::vector<COLORREF>{P(170, 170, 170), P(255, 255, 255)}));
    pLesson->m_nTerms = 3;  // every term and week: nothing unless all are asked for
    card.m_nValid = 0;
    EXPECT_TRUE(Colours(card, 7).empty());
    EXPECT_EQ(Colours(card, 7, true),
              (std::vector<COLORREF>{P(0, 0, 0), P(85, 85, 85), P(170, 170, 170), P(255, 255, 255)}));
    EXPECT_EQ(Colours(card, 7, true, 3).size(), 3u);  // every mode keeps to the maximum

    // Mode 8: seminar group 134 wraps round to group 1's colour.
    CMHodina g1, g2, g134;
    g1.AddHodina(s.SeminarLesson(1));
    g2.AddHodina(s.SeminarLesson(2));
    g134.AddHodina(s.SeminarLesson(134));
    ASSERT_EQ(Colours(g134, 8).size(), 1u);
    EXPECT_EQ(Colours(g134, 8), Colours(g1, 8));
    EXPECT_EQ(Colours(g1, 8)[0], DefaultRecordColours[0]);
    EXPECT_EQ(Colours(g2, 8)[0], DefaultRecordColours[1]);
}

TEST(MHodinaDrawTest, StatusColours) {
    DrawSchool s;
    // A placed card without its room although the slot allows rooms: white.
    CHodina* pLesson = s.Lesson({s.boys}, 1, 1, {s.r1});
    CKarta* pKarta = DrawSchool::Card(pLesson);
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 3, 1, 1));
    CMHodina card;
    card.AddKarta(pKarta);
    EXPECT_EQ(Colours(card, 9), std::vector<COLORREF>{P(255, 255, 255)});

    // In an emergency room: grey; on a forbidden period of the teacher: red as well.
    CXList emergency;
    emergency.AddTail(s.lab);
    pLesson->MoveUcebnaListToSlotSection(0, emergency, UcebnaSpecialEmergency);
    pLesson->RebuildSlotUcebna();
    pKarta->AssignUcebna(s.lab, 0);
    s.smith->m_pVolno->AccessCells(-1, -1, 1, 4, nullptr, CVolno::OpSet(0));
    card.m_nValid = 0;
    EXPECT_EQ(Colours(card, 9), (std::vector<COLORREF>{P(255, 0, 0), P(128, 128, 128)}));

    // More students than the lesson holds: purple.
    s.boys->m_nZiakCount = 25;
    pLesson->m_nMaxStudents = 20;
    EXPECT_EQ(Colours(card, 9).back(), P(128, 0, 128));
}

TEST(MHodinaDrawTest, CardBoxGeometry) {
    NoGradient plain;
    DrawSchool s;
    s.rok.SetServices(&plain);
    CHodina* pLesson = s.Lesson({s.whole}, 1, 0);
    CKarta* pKarta = DrawSchool::Card(pLesson);
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 3, 3, 3));  // every term and week: no left strip
    pKarta->m_nLocked = 1;
    CMHodina m;
    m.AddKarta(pKarta);
    CardViewStyle view;  // fill by subject, label subject and classes
    view.m_nStripeMode = 3;

    CRecordingDC dc;
    const CRect box(10, 20, 90, 60);
    const COLORREF result = m.Draw(dc, box, view, false, false, true, false, false);
    EXPECT_EQ(result, RGB(10, 20, 30));  // the stripe's class colour
    const auto& e = dc.GetEntries();
    ASSERT_EQ(e.size(), 7u) << dc.Describe();
    EXPECT_EQ(e[0].kind, DrawKind::FillSolidRect);
    EXPECT_EQ(e[0].rect, box);
    EXPECT_EQ(e[0].colour, RGB(200, 220, 240));
    EXPECT_EQ(e[1].rect, CRect(10, 50, 90, 60));  // bottom quarter
    EXPECT_EQ(e[1].colour, RGB(10, 20, 30));
    EXPECT_EQ(e[2].kind, DrawKind::Line);  // corner mark of a locked card
    EXPECT_EQ(e[2].from, CPoint(85, 59));
    EXPECT_EQ(e[2].to, CPoint(90, 54));
    EXPECT_EQ(e[2].colour, P(192, 192, 192));
    EXPECT_EQ(e[2].pen.nWidth, 1);
    EXPECT_EQ(e[3].from, CPoint(86, 59));
    EXPECT_EQ(e[3].to, CPoint(90, 55));
    EXPECT_EQ(e[4].kind, DrawKind::DrawText);
    EXPECT_EQ(e[4].text, "MA 1A");
    EXPECT_EQ(e[4].rect, box);
    EXPECT_EQ(e[4].colour, P(0, 0, 0));
    EXPECT_EQ(e[4].nBkMode, TRANSPARENT);
    EXPECT_TRUE(e[4].nFormat & DT_WORDBREAK);
    EXPECT_EQ(e[5].kind, DrawKind::Rectangle);  // frame: outer red, inner red
    EXPECT_EQ(e[5].rect, box);
    EXPECT_EQ(e[5].pen.crColour, P(255, 0, 0));
    EXPECT_EQ(e[5].brush.nStyle, BS_NULL);
    EXPECT_EQ(e[6].rect, CRect(11, 21, 89, 59));
    EXPECT_EQ(e[6].pen.crColour, P(255, 0, 0));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));  // the context's state comes back
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);

    // The inner frame line turns white on a red box; the mark turns black on a light grey one.
    s.c1A->m_rgbColor = RGB(250, 0, 0);
    CRecordingDC red;
    m.Draw(red, box, view, false, false, true, false, false);
    const auto frames = red.GetEntries(DrawKind::Rectangle);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]->rect, CRect(11, 21, 89, 59));
    EXPECT_EQ(frames[1]->pen.crColour, P(255, 255, 255));
    s.c1A->m_rgbColor = RGB(190, 190, 190);
    CRecordingDC grey;
    m.Draw(grey, box, view, false, false, false, false, false);
    EXPECT_EQ(grey.GetEntries(DrawKind::Line).at(0)->colour, P(0, 0, 0));

    // A box 5 pixels high takes its stripe in its last row.
    CRecordingDC low;
    m.Draw(low, CRect(0, 0, 40, 5), view, false, false, false, false, false);
    EXPECT_NE(FindFill(low, CRect(0, 4, 40, 5)), nullptr) << low.Describe();
}

TEST(MHodinaDrawTest, StripsDimmingAndGradient) {
    DrawSchool s;
    CHodina* pLesson = s.Lesson({s.whole}, 1, 0, {s.r1});
    CKarta* pKarta = DrawSchool::Card(pLesson);
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 3, 1, 1));  // term 1, week 1 of two each: a black left strip
    CMHodina m;
    m.AddKarta(pKarta);
    CardViewStyle view;
    const CRect box(0, 0, 60, 40);

    CRecordingDC dc;
    m.Draw(dc, box, view, false, false, false, false, false);
    const DrawEntry& fill = dc.GetEntries().at(0);
    EXPECT_EQ(fill.kind, DrawKind::Gradient);
    EXPECT_TRUE(fill.bVertical);
    EXPECT_EQ(fill.colour2, RGB(200, 220, 240));
    const DrawEntry* pLeft = FindFill(dc, CRect(0, 0, 2, 40));
    ASSERT_NE(pLeft, nullptr) << dc.Describe();
    EXPECT_EQ(pLeft->colour, P(0, 0, 0));
    const DrawEntry* pStatus = FindFill(dc, CRect(57, 1, 59, 39));  // the room is missing: white
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->colour, P(255, 255, 255));
    const DrawEntry* pLine = FindFill(dc, CRect(57, 1, 58, 38));
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->colour, P(128, 128, 128));

    // Dimmed: a grey fill without gradient colours, no left strip, grey text; a plain fill.
    CRecordingDC dim;
    const COLORREF result = m.Draw(dim, box, view, true, false, false, true, false);
    const DrawEntry& dimFill = dim.GetEntries().at(0);
    EXPECT_EQ(dimFill.kind, DrawKind::FillSolidRect);
    EXPECT_EQ(GetRValue(dimFill.colour), GetGValue(dimFill.colour));
    EXPECT_EQ(result, dimFill.colour);
    EXPECT_EQ(FindFill(dim, CRect(0, 0, 2, 40)), nullptr);
    EXPECT_EQ(dim.GetEntries(DrawKind::DrawText).at(0)->colour, P(128, 128, 128));

    // Teachers' fill mode takes the first teacher's font colour; the white-text toggle wins.
    view.m_nFillMode = 2;
    CRecordingDC teachers;
    m.Draw(teachers, box, view, false, false, false, false, false);
    EXPECT_EQ(teachers.GetEntries(DrawKind::DrawText).at(0)->colour, RGB(0, 0, 200));
    // A teacher without a font colour of their own: the dark fill (1, 2, 3) gives white text.
    s.smith->m_bOwnFontColor = false;
    CRecordingDC unset;
    m.Draw(unset, box, view, false, false, false, false, false);
    EXPECT_EQ(unset.GetEntries(DrawKind::DrawText).at(0)->colour, P(255, 255, 255));
    s.smith->m_bOwnFontColor = true;
    view.m_bWhiteText = true;
    CRecordingDC white;
    m.Draw(white, box, view, false, false, false, false, false);
    EXPECT_EQ(white.GetEntries(DrawKind::DrawText).at(0)->colour, P(255, 255, 255));
}

TEST(MHodinaDrawTest, CardOwnColoursTextAndValue) {
    DrawSchool s;
    FakeGeneratorServices generator;
    s.rok.SetServices(&generator);
    CKarta* pKarta = DrawSchool::Card(s.Lesson({s.whole}, 1, 0));
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 3, 3, 3));
    CMHodina m;
    m.AddKarta(pKarta);
    CardViewStyle view;
    view.m_anLabelCodes[1] = 0;
    const CRect box(0, 0, 80, 40);

    pKarta->m_nOwnColour = static_cast<int>(RGB(1, 1, 1));
    pKarta->m_nOwnColour2 = static_cast<int>(RGB(2, 2, 2));  // a stripe even with stripe mode 0
    pKarta->m_strOwnText = "x";
    CRecordingDC dc;
    EXPECT_EQ(m.Draw(dc, box, view, false, false, false, false, false), RGB(2, 2, 2));
    EXPECT_EQ(dc.GetEntries().at(0).colour, RGB(1, 1, 1));
    EXPECT_EQ(dc.GetEntries().at(1).rect, CRect(0, 30, 80, 40));
    EXPECT_EQ(dc.GetEntries(DrawKind::DrawText).at(0)->text, "[x] MA");
    // The label is white on the card's dark colour (the subject's light colour gave black).
    EXPECT_EQ(dc.GetEntries(DrawKind::DrawText).at(0)->colour & 0xFFFFFF, RGB(255, 255, 255));

    // The generator's value: white toward (255, 68, 0) by 1 - (1 - v)^4.
    pKarta->m_nOwnColour = -1;
    pKarta->m_nOwnColour2 = -1;
    pKarta->m_strOwnText.clear();
    view.m_bShowCardValues = true;
    const std::pair<float, COLORREF> values[] = {
        {0.0f, RGB(255, 255, 255)}, {1.0f, RGB(255, 68, 0)}, {0.5f, RGB(255, 80, 16)}};
    for (const auto& [fValue, colour] : values) {
        generator.m_fValue = fValue;
        CRecordingDC valued;
        EXPECT_EQ(m.Draw(valued, box, view, false, false, false, false, false), colour);
    }
    generator.m_fValue = -1.0f;  // none: the subject's colour
    CRecordingDC unvalued;
    EXPECT_EQ(m.Draw(unvalued, box, view, false, false, false, false, false), RGB(200, 220, 240));
    s.rok.SetServices(nullptr);
}

TEST(MHodinaDrawTest, ViewLabels) {
    DrawSchool s;
    CHodina* pLesson = s.Lesson({s.boys}, 1, 0, {s.r1});
    CMHodina m;
    m.AddHodina(pLesson);
    CardViewStyle view;
    view.m_anLabelCodes[0] = 1;
    view.m_anLabelCodes[1] = 2;
    view.m_anLabelCodes[2] = 5;
    EXPECT_EQ(m.GetViewLabel(view, false), "MA SM R1");
    EXPECT_EQ(m.GetViewLabel(view, true), "MA");
    pLesson->m_strOwnSubjectText = "Algebra";
    EXPECT_EQ(m.GetViewLabel(view, true), "Algebra");

    // Only classes asked for and none listed: the subjects stand in.
    CMHodina noClass;
    noClass.AddHodina(s.Lesson({}, 1, 0));
    CardViewStyle classes;
    classes.m_anLabelCodes[0] = 3;
    classes.m_anLabelCodes[1] = 0;
    EXPECT_EQ(noClass.GetViewLabel(classes, false), "MA");
    classes.m_anLabelCodes[1] = 2;
    EXPECT_EQ(noClass.GetViewLabel(classes, false), "SM");

    // The seminar group follows the subject of an unnamed seminar lesson: always from 2 on,
    // group 1 when the subject has further groups.
    CHodina* pOne = s.SeminarLesson(1);
    CHodina* pTwo = s.SeminarLesson(2);
    pOne->m_lstSkupiny.AddTail(s.boys);
    pTwo->m_lstSkupiny.AddTail(s.boys);
    s.boys->m_nZiakCount = 5;  // the class itself has no students
    CardViewStyle subjects;
    subjects.m_anLabelCodes[1] = 0;
    CMHodina one;
    one.AddHodina(pOne);
    CMHodina two;
    two.AddHodina(pTwo);
    EXPECT_EQ(one.GetViewLabel(subjects, false), "MA1");
    EXPECT_EQ(two.GetViewLabel(subjects, false), "MA2");
    s.math->m_strShortName = "M1";
    two.m_nValid = 0;
    EXPECT_EQ(two.GetViewLabel(subjects, false), "M1 2");
    // Holding as many students as its first seminar class: named, no number.
    s.boys->m_nZiakCount = 0;
    EXPECT_EQ(two.GetViewLabel(subjects, false), "M1");
}

TEST(MHodinaDrawTest, LabelLines) {
    DrawSchool s;
    CMHodina m;
    m.AddHodina(s.Lesson({s.boys}, 1, 0, {s.r1}));

    // 56 pixels or more: four full-width lines, fonts of height / 4 and height / 5.
    CRecordingDC tall;
    CRect rect(0, 0, 400, 56);
    m.DrawLabelLines(tall, rect);
    const auto lines = tall.GetEntries(DrawKind::DrawText);
    ASSERT_EQ(lines.size(), 4u);
    const char* const texts[] = {"MA - Mathematics", "1A Boys", "SM - Smith", "R1"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]->text, texts[i]);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]->rect, CRect(0, 14 * i, 400, 14 * (i + 1)));
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]->font.strFace, "Arial");
        EXPECT_EQ(lines[static_cast<std::size_t>(i)]->nBkMode, TRANSPARENT);
        EXPECT_TRUE(lines[static_cast<std::size_t>(i)]->nFormat & DT_END_ELLIPSIS);
    }
    EXPECT_EQ(lines[0]->font.nHeight, 14);
    EXPECT_EQ(lines[1]->font.nHeight, 11);

    // Lower: the four quarters split at the centre; a top of 10 or more is halved first.
    CRecordingDC low;
    CRect lowRect(0, 20, 100, 60);
    m.DrawLabelLines(low, lowRect);
    EXPECT_EQ(lowRect, CRect(0, 10, 100, 60));
    const auto quarters = low.GetEntries(DrawKind::DrawText);
    ASSERT_EQ(quarters.size(), 4u);
    EXPECT_EQ(quarters[0]->rect, CRect(0, 10, 50, 35));
    EXPECT_EQ(quarters[1]->rect, CRect(0, 35, 50, 60));
    EXPECT_EQ(quarters[2]->rect, CRect(50, 10, 100, 35));
    EXPECT_EQ(quarters[3]->rect, CRect(50, 35, 100, 60));
    // A line too wide for its quarter gets smaller fonts, never below 11 pixels.
    EXPECT_EQ(quarters[0]->font.nHeight, 12);  // 50 / 4
    EXPECT_EQ(quarters[2]->font.nHeight, 12);  // 50 / 5 = 10 is too small: the last height stays
}
