// Print designs: object rectangles and fonts on the page, the def.xml file (golden text,
// version gates, value forms), placeholders, drawing of frames, middle lines and the logo,
// and damaged design files (a seeded mutator: every mutant loads or is refused, never crashes).

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/XMLNode.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "model/CReportData.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"

namespace {

std::unique_ptr<CPrintTemplateObj> MakeDesignObject(int nTyp, CRect rect) {
    auto p = std::make_unique<CPrintTemplateObj>();
    p->m_nTyp = nTyp;
    p->m_rect = rect;
    return p;
}

std::string DesignFile(int nVersion, const std::string& objects) {
    return "<?xml version=\"1.0\"?>\n<><head version=\"" + std::to_string(nVersion) + "\" name=\"x\" rtl=\"0\"/>" +
           objects + "</>";
}

}  // namespace

TEST(PrintDesign, RectangleAndFontOnThePage) {
    CPrintTemplateObj obj;
    obj.m_rectPage = CRect(100, 200, 4100, 6200);
    obj.m_rect = CRect(500000, 500000, 500000, 500000);
    EXPECT_EQ(obj.GetRectOnPage(), CRect(2100, 3200, 2100, 3200));
    obj.m_rect = CRect(0, 0, 1000000, 1000000);
    EXPECT_EQ(obj.GetRectOnPage(), obj.m_rectPage);
    // A rectangle dragged in the preview goes back to millionths, and draws where it was left.
    obj.SetRectOnPage(CRect(2100, 3200, 3100, 6200));
    EXPECT_EQ(obj.m_rect, CRect(500000, 500000, 750000, 1000000));
    obj.SetRectOnPage(CRect(-1900, 200, 101, 203));
    EXPECT_EQ(obj.m_rect, CRect(-500000, 0, 250, 500));
    EXPECT_EQ(obj.GetRectOnPage(), CRect(-1900, 200, 101, 203));

    obj.m_font.SetDefaultFont(0.05);
    obj.m_rectPage = CRect(0, 0, 1000, 4000);
    EXPECT_EQ(obj.CreateTextFont().nHeight, 200);
    obj.m_rectPage = CRect(0, 0, 10, 40);
    EXPECT_EQ(obj.CreateTextFont().nHeight, 3);  // 2.5 rounds to 2, raised to 3
    obj.m_font.m_dRatio = -0.02;
    obj.CreateTextFont();
    EXPECT_DOUBLE_EQ(obj.m_font.m_dRatio, 0.02);
}

TEST(PrintDesign, GoldenFileAndRoundTrip) {
    CPrintTemplate design;
    design.m_strName = "Mine";
    auto title = MakeDesignObject(1, CRect(0, 0, 1000000, 90000));
    title->m_text = "{#1035:#1635}";
    title->m_bAutoFont = -842150451;
    design.AddObject(std::move(title));
    const std::string text = design.WriteXmlText();
    // CR LF line ends, the "<>" root, the head's values as attributes, children in table order.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    EXPECT_NE(text.find("<>\r\n   <head version=\"20\" name=\"Mine\" rtl=\"0\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<PrintObject m_nTyp=\"1\" m_text=\"{#1035:#1635}\" m_strBmp=\"\" m_rect.left=\"0\""),
              std::string::npos);
    const std::size_t font = text.find("<font/>");
    const std::size_t bg = text.find("<m_bgColor>#FFFFFE</m_bgColor>");
    const std::size_t autoFont = text.find("<m_bAutoFont>-842150451</m_bAutoFont>");
    const std::size_t onTop = text.find("<m_bOnTop>0</m_bOnTop>");
    const std::size_t colors = text.find("<VuriZavivOettings");
    ASSERT_NE(font, std::string::npos);
    EXPECT_LT(font, bg);
    EXPECT_LT(bg, autoFont);
    EXPECT_LT(autoFont, onTop);
    EXPECT_LT(onTop, colors);
    EXPECT_EQ(text.find("m_LegendaType"), std::string::npos);  // a plain object has no legend values
    EXPECT_NE(text.rfind("</>"), std::string::npos);

    CPrintTemplate back;
    back.m_strName = "Mine";  // the head's name is not read: a design keeps the name it was opened by
    ASSERT_TRUE(back.LoadFromXmlText(text));
    ASSERT_EQ(back.m_objects.size(), 1u);
    EXPECT_EQ(static_cast<unsigned>(back.m_objects[0]->m_bAutoFont), 0xCDCDCDCDu);
    EXPECT_EQ(back.m_objects[0]->m_Padding, CRect(0, 0, 0, 0));
    EXPECT_EQ(back.WriteXmlText(), text);

    CPrintTemplate empty;
    const std::string emptyText = empty.WriteXmlText();
    EXPECT_EQ(emptyText.find("PrintObject"), std::string::npos);
    ASSERT_TRUE(back.LoadFromXmlText(emptyText));
    EXPECT_TRUE(back.m_objects.empty());
}

TEST(PrintDesign, ReaderVersionGatesAndValueForms) {
    struct Case {
        int nVersion;
        std::string object;
        int nLegend, nColumns, nOnTop, nTop;
    };
    const Case cases[] = {
        // Before 11: legend defaults; before 20: not on top.
        {10, "<PrintObject m_nTyp=\"1\"><m_bOnTop>1</m_bOnTop></PrintObject>", 0, 2, 0, 0},
        {19, "<PrintObject m_nTyp=\"1\"><m_bOnTop>1</m_bOnTop></PrintObject>", -1, 1, 0, 0},
        {20, "<PrintObject m_nTyp=\"1\"><m_bOnTop>1</m_bOnTop></PrintObject>", -1, 1, 1, 0},
        // A timetable area never starts above 25000; a plain object keeps its top.
        {20, "<PrintObject m_nTyp=\"0\" m_rect.top=\"10000\"/>", -1, 1, 0, 25000},
        {20, "<PrintObject m_nTyp=\"1\" m_rect.top=\"10000\"/>", -1, 1, 0, 10000},
        {20, "<PrintObject m_nTyp=\"1\"><m_rect.top>10000</m_rect.top></PrintObject>", -1, 1, 0, 10000},
    };
    for (const Case& c : cases) {
        CPrintTemplate design;
        ASSERT_TRUE(design.LoadFromXmlText(DesignFile(c.nVersion, c.object))) << c.object;
        ASSERT_EQ(design.m_objects.size(), 1u);
        const CPrintTemplateObj& o = *design.m_objects[0];
        EXPECT_EQ(o.m_LegendaType, c.nLegend) << c.nVersion << c.object;
        EXPECT_EQ(o.m_nColumns, c.nColumns) << c.nVersion << c.object;
        EXPECT_EQ(o.m_bOnTop, c.nOnTop) << c.nVersion << c.object;
        EXPECT_EQ(o.m_rect.top, c.nTop) << c.object;
        EXPECT_EQ(o.m_Padding, CRect(-1, -1, -1, -1));  // no padding values: the default margin
    }
    EXPECT_EQ(ParseDesignColor("#FF0000"), 0x0000FFu);
    EXPECT_EQ(ParseDesignColor("FF0000"), 0u);
    EXPECT_EQ(ParseDesignColor("#FF00"), 0u);
    EXPECT_EQ(ParseDesignInt("-1"), -1);
    EXPECT_EQ(ParseDesignInt(""), 0);
    CPrintTemplate internal;
    internal.m_strName = "internal_table_tr";
    EXPECT_FALSE(internal.LoadPrintDesignXml());
    EXPECT_TRUE(IsBuiltInPrintDesignName("internal_table_xyz"));
    EXPECT_TRUE(IsBuiltInPrintDesignName("Sample Blue"));
    EXPECT_FALSE(IsBuiltInPrintDesignName("sample blue"));
    EXPECT_FALSE(IsInternalTablePrintDesignName("internal_table_xyz"));
}

TEST(PrintDesign, Placeholders) {
    RegisterTranslation("#1035", "Class");
    RegisterTranslation("#1635", "Name:");
    RegisterTranslation("#3148", "School");
    RegisterTranslation("#1234", "Hello");
    CRok rok;
    auto* pClass = new CTrieda;
    pClass->SetName("1A");
    rok.AddTrieda(pClass, false);
    rok.m_CustomFields.SetValue("class_row3", "North school");

    CPrintTemplateObj o;
    const auto expand = [&](const std::string& text) {
        o.m_text = text;
        return o.ExpandText(pClass);
    };
    EXPECT_EQ(expand("Class {#1035:#1635}"), "Class 1A");
    EXPECT_EQ(expand("{#1048:#1635}"), "1A");  // the caption does not select another record
    EXPECT_EQ(expand("{!#1234}"), "Hello");
    EXPECT_EQ(expand("{!#12345}"), "Hello");  // at most five characters after "!"
    EXPECT_EQ(expand("{#3148:class_row3}"), "North school");
    EXPECT_EQ(expand("a{nothing}{nothing2}b"), "ab");
    EXPECT_EQ(expand("a {#1035:#1635 b"), "a {#1035:#1635 b");  // an unclosed "{" is kept
    // A value holding its own placeholder expands a bounded number of times.
    rok.m_CustomFields.SetValue("loop", "x{#3148:loop}");
    EXPECT_LE(expand("{#3148:loop}").size(), 70'000u);

    o.m_text = "Class {#1035:#1635}";
    EXPECT_EQ(o.GetDisplayText(), "Class {Class:Name}");
    o.SetTextFromDisplay("Class {Class:Name}");
    EXPECT_EQ(o.m_text, "Class {#1035:#1635}");
    o.m_text = "a {b";
    EXPECT_EQ(o.GetDisplayText(), "a {b");
    // Another text id that reads the same: a placeholder shown as it was keeps its stored form.
    RegisterTranslation("#1013", "Name:");
    o.m_text = "Class {#1035:#1635}";
    o.SetTextFromDisplay(o.GetDisplayText() + " {Class:Name}");
    EXPECT_EQ(o.m_text, "Class {#1035:#1635} {#1035:#1635}");
    ClearTranslations();
}

TEST(PrintDesign, DrawingLinesFramesAndTheLogo) {
    CPrintTemplate design;
    design.m_nDeviceDpi = 600;
    auto framed = MakeDesignObject(1, CRect(0, 0, 500000, 500000));
    framed->m_lineTop = 7;      // dotted, thinnest: drawn as dots by hand
    framed->m_lineLeft = 1;     // solid, one pixel
    framed->m_lineMiddle = 11;  // an ellipse
    framed->m_text = "";
    CPrintTemplateObj* pFramed = design.AddObject(std::move(framed));
    auto logo = MakeDesignObject(1, CRect(500000, 0, 1000000, 200000));
    logo->m_text = kDesignSchoolLogo;
    design.AddObject(std::move(logo));
    auto hidden = MakeDesignObject(1, CRect(0, 0, 1000000, 1000000));
    hidden->m_bOnTop = 1;
    hidden->m_bgColor = 0x00FF00;
    design.AddObject(std::move(hidden));
    design.AddObject(MakeDesignObject(0, CRect(0, 200000, 1000000, 1000000)));

    PrintDesignFolders().strLogo = "/no/such/logo.png";
    CRecordingDC dc(CSize(1000, 1000));
    design.DrawObjects(dc, nullptr, CRect(0, 0, 1000, 1000));
    EXPECT_TRUE(design.m_bPrintLogo);  // the pass switches the logo on
    int nDots = 0, nLeft = 0, nEllipse = 0;
    for (const DrawEntry* e : dc.GetEntries(DrawKind::Line)) {
        if (e->from.y == 0 && e->to.y == 0) {
            ++nDots;
            EXPECT_EQ(e->to.x - e->from.x, 1);
            EXPECT_EQ(e->from.x % 4, 0);
        } else if (e->from.x == 0 && e->to.x == 0) {
            ++nLeft;
            EXPECT_EQ(e->pen.nWidth, 1);
        } else {
            ++nEllipse;
            // Every point lies on the ellipse inscribed in (0,0)-(500,500).
            const double dx = (e->to.x - 250) / 250.0, dy = (e->to.y - 250) / 250.0;
            EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.02);
        }
    }
    EXPECT_EQ(nDots, 125);  // one every 4 units over 500
    EXPECT_EQ(nLeft, 1);
    EXPECT_GT(nEllipse, 30);
    for (const DrawEntry& e : dc.GetEntries())
        EXPECT_FALSE(e.kind == DrawKind::FillSolidRect && e.colour == 0x00FF00u);  // on-top object skipped
    EXPECT_EQ(pFramed->m_pTracker, nullptr);

    // In design mode every object gets a tracker; leaving design mode removes them.
    design.m_bHasPreview = true;
    design.m_bDesignMode = true;
    design.DrawObjects(dc, nullptr, CRect(0, 0, 1000, 1000));
    EXPECT_NE(pFramed->m_pTracker, nullptr);
    design.m_bDesignMode = false;
    design.DrawObjects(dc, nullptr, CRect(0, 0, 1000, 1000));
    EXPECT_EQ(pFramed->m_pTracker, nullptr);

    // The old name id is replaced when an object is drawn.
    CPrintTemplateObj old;
    old.m_text = "{#1048:#1050}";
    old.m_rectPage = CRect(0, 0, 100, 100);
    old.Draw(dc, nullptr);
    EXPECT_EQ(old.m_text, "{#1048:#1635}");
}

// The seeded mutator of design files; PUX_FUZZ_ITERATIONS asks for more mutants.
TEST(PrintDesignFuzz, DamagedFilesNeverCrash) {
    const char* pszIterations = std::getenv("PUX_FUZZ_ITERATIONS");
    const int nIterations = pszIterations && std::atoi(pszIterations) > 0 ? std::atoi(pszIterations) : 1500;
    // A rich design: every kind of child, a legend, the colour settings.
    CPrintTemplate seed;
    seed.m_strName = "fuzz";
    seed.AddDefaultObjects();
    auto legend = MakeDesignObject(3, CRect(0, 800000, 1000000, 1000000));
    legend->m_LegendaType = 2;
    legend->m_lineMiddle = 5;
    legend->m_lineBottom = 5;
    legend->m_font.SetAppFont(0.04);
    legend->m_pReportData = std::make_unique<CReportData>();
    legend->m_pReportData->AddColumn(1, 3);
    legend->m_pReportData->AddColumn(2, 1)->strUserFooterName = "{sum}";
    seed.AddObject(std::move(legend));
    const std::string base = seed.WriteXmlText();
    {
        // The legend's table comes back whole.
        CPrintTemplate back;
        back.m_strName = "fuzz";
        ASSERT_TRUE(back.LoadFromXmlText(base));
        ASSERT_EQ(back.m_objects.size(), 4u);
        const CPrintTemplateObj& l = *back.m_objects[3];
        EXPECT_EQ(l.m_nTyp, 3);
        EXPECT_EQ(l.m_LegendaType, 2);
        ASSERT_NE(l.m_pReportData, nullptr);
        ASSERT_EQ(l.m_pReportData->m_Columns.size(), 2u);
        EXPECT_EQ(l.m_pReportData->m_Columns[1]->strUserFooterName, "{sum}");
        EXPECT_EQ(back.WriteXmlText(), base);
    }
    std::mt19937 rng(20261218);
    for (int i = 0; i < nIterations; ++i) {
        std::string bytes = base;
        const int nEdits = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < nEdits && !bytes.empty(); ++k) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 5) {
            case 0: bytes[at] = static_cast<char>(rng()); break;
            case 1: bytes.erase(at, 1 + rng() % 12); break;
            case 2: bytes.insert(at, 1, "0123456789-<>\"{}#"[rng() % 17]); break;
            case 3: bytes.insert(at, std::to_string(static_cast<int>(rng()))); break;
            default: bytes.replace(at, 1, "99999999999"); break;
            }
        }
        CPrintTemplate design;
        if (!design.LoadFromXmlText(bytes)) continue;
        CRecordingDC dc(CSize(2000, 2000));
        design.DrawObjects(dc, nullptr, CRect(0, 0, 2000, 1400));
        CPrintTemplate again;
        ASSERT_TRUE(again.LoadFromXmlText(design.WriteXmlText())) << "seed mutant " << i;
    }
}

// A legend lists the subjects, teachers or rooms of the printed record's lessons, each once, in
// its table layout.
TEST(PrintDesign, LegendsListTheRecordsOfThePrintedRecord) {
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 3;
    size.nRooms = 2;
    size.nLessons = 8;
    size.nStudents = 0;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    CTrieda* pClass = pRok->m_lstTriedy.GetAt(0);
    // The class's subjects and teachers, counted over its lessons.
    std::set<const CObject*> subjects, teachers;
    CFastObList lessons;
    pClass->GetLessons(lessons, 0);
    for (CObject* pLesson : lessons) {
        const auto* pHodina = static_cast<const CHodina*>(pLesson);
        subjects.insert(pHodina->m_pPredmet);
        for (CObject* p : pHodina->m_lstUcitelia) teachers.insert(p);
    }
    ASSERT_FALSE(subjects.empty());
    CPrintTemplateObj legend;
    legend.m_nTyp = 3;
    legend.m_pReportData = std::make_unique<CReportData>();
    legend.m_pReportData->AddColumn(1);
    legend.m_rectPage = CRect(0, 0, 2000, 2000);
    legend.m_rect = CRect(0, 0, 1000000, 1000000);
    for (auto [nKind, expected] : {std::pair{0, &subjects}, std::pair{3, &teachers}}) {
        legend.m_LegendaType = nKind;
        const std::vector<const CRokObject*> records = legend.CollectLegendRecords(pClass);
        EXPECT_EQ(std::set<const CObject*>(records.begin(), records.end()), *expected) << nKind;
        EXPECT_EQ(records.size(), expected->size()) << nKind;  // each once
    }
    EXPECT_TRUE(legend.CollectLegendRecords(nullptr).empty());
    // Drawn: every subject's row shows a text of it.
    legend.m_LegendaType = 0;
    CRecordingDC dc(CSize(2000, 2000));
    legend.Draw(dc, pClass);
    std::string drawn;
    for (const DrawEntry& e : dc.GetEntries())
        if (e.kind == DrawKind::TextOut || e.kind == DrawKind::DrawText) drawn += e.text + "\n";
    for (const CObject* p : subjects) {
        const auto* pSubject = static_cast<const CRokObject*>(p);
        EXPECT_TRUE(drawn.find(pSubject->GetName()) != std::string::npos ||
                    drawn.find(pSubject->GetShortName()) != std::string::npos)
            << pSubject->GetName() << " in\n"
            << drawn;
    }
}

TEST(PrintDesign, LessonLegendsGroupTheLessonsOfASubject) {
    SSchoolSize size;
    size.nClasses = 2;
    size.nTeachers = 3;
    size.nRooms = 2;
    size.nLessons = 12;
    size.nStudents = 0;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    CTrieda* pClass = pRok->m_lstTriedy.GetAt(0);
    CFastObList lessons;
    pClass->GetLessons(lessons, 0);
    // The subjects in the order their first lesson comes, and each subject's lesson count.
    std::vector<const CObject*> order;
    std::map<const CObject*, std::size_t> counts;
    for (CObject* p : lessons) {
        const CObject* pSubject = static_cast<const CHodina*>(p)->m_pPredmet;
        if (counts[pSubject]++ == 0) order.push_back(pSubject);
    }
    ASSERT_LT(order.size(), lessons.GetCount()) << "the fixture needs a subject with two lessons";
    CPrintTemplateObj legend;
    legend.m_nTyp = 3;
    legend.m_LegendaType = 8;
    legend.m_pReportData = std::make_unique<CReportData>();
    for (const int nId : {28000, 28008, 28001}) legend.m_pReportData->AddColumn(nId);
    // Ungrouped: every lesson once.
    EXPECT_EQ(legend.CollectLegendRecords(pClass).size(), static_cast<std::size_t>(lessons.GetCount()));
    // Grouped: one row a subject, in the order the subjects come, each group all its lessons.
    legend.m_pReportData->m_bGroupBySubject = legend.m_pReportData->m_bMHodina = true;
    const std::vector<const CRokObject*> rows = legend.CollectLegendRecords(pClass);
    const std::vector<std::vector<CHodina*>> groups = legend.CollectLegendLessonGroups(pClass);
    ASSERT_EQ(rows.size(), order.size());
    ASSERT_EQ(groups.size(), order.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<const CHodina*>(rows[i])->m_pPredmet, order[i]) << i;
        EXPECT_EQ(groups[i].size(), counts[order[i]]) << i;
        for (const CHodina* pHodina : groups[i]) EXPECT_EQ(pHodina->m_pPredmet, order[i]);
    }
    // The grouped row prints the subject of its lessons (and the teachers of all of them).
    legend.m_rectPage = CRect(0, 0, 4000, 4000);
    legend.m_rect = CRect(0, 0, 1000000, 1000000);
    CRecordingDC dc(CSize(4000, 4000));
    legend.Draw(dc, pClass);
    std::string drawn;
    for (const DrawEntry& e : dc.GetEntries())
        if (e.kind == DrawKind::TextOut || e.kind == DrawKind::DrawText) drawn += e.text + "\n";
    for (const CObject* p : order) {
        const auto* pSubject = static_cast<const CRokObject*>(p);
        EXPECT_TRUE(drawn.find(pSubject->GetName()) != std::string::npos) << pSubject->GetName() << "\n" << drawn;
    }
    EXPECT_EQ(legend.m_pReportData->m_rowText, nullptr);  // the lesson texts do not outlive the drawing
}
