/*
 * Pins down how a message box gets its answer without a user. Quiet mode takes the default button
 * of the style; otherwise an installed presenter answers; without one the next queued answer is
 * used, and the default again when the queue is empty. Boxes are recorded with text, caption,
 * style and answer, also in quiet mode. These settings and lists are global, so the fixture resets
 * them before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Translate.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        SetQuietMode(false);
        SetMessageBoxPresenter(nullptr);
        ClearQueuedAnswers();
        ClearAskedBoxes();
        ClearTranslations();
    }
};

class FakeMessageBoxPresenter : public IMessageBoxPresenter {
public:
    int Show(const std::string& text, const std::string&, unsigned) override {
        m_shown.push_back(text);
        return IDRETRY;
    }
    std::vector<std::string> m_shown;
};

TEST_F(MessageBoxTest, DefaultButtonByStyleHeadlessAndQuiet) {
    struct Case {
        unsigned style;
        int expected;
    };
    // The default button is picked by position, and a position the box does not have falls back to
    // the first. MB_YESNO has two buttons, so MB_DEFBUTTON2 gives IDNO but MB_DEFBUTTON3 gives
    // IDYES. The icon bits have no influence.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button: the first one
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {0xE, IDOK},  // an unknown box type answers like MB_OK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(GetDefaultButton(c.style), c.expected);
        // The previous pass left quiet mode on; it has to be off for the empty queue to be what
        // leads to the default.
        SetQuietMode(false);
        EXPECT_EQ(tyvBox("empty queue", "", c.style), c.expected);

        // Quiet mode takes the default even with an answer queued, and leaves the queue alone.
        SetQuietMode(true);
        QueueAnswer(IDABORT);
        EXPECT_EQ(tyvBox("quiet", "", c.style), c.expected);
        EXPECT_EQ(GetQueuedAnswerCount(), 1);
        // The unused answer is removed, or the next style would get IDABORT instead of meeting an
        // empty queue.
        ClearQueuedAnswers();
    }
}

TEST_F(MessageBoxTest, QueuedAnswersInOrderAndEveryBoxRecorded) {
    QueueAnswer(IDNO);
    QueueAnswer(IDCANCEL);
    EXPECT_EQ(tyvBox("Delete the teacher?", "Teachers", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Done"), IDOK);  // queue empty: the default

    const std::vector<CMessageBoxRecord> asked = GetAskedBoxes();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].m_strText, "Delete the teacher?");
    EXPECT_EQ(asked[0].m_strCaption, "Teachers");
    EXPECT_EQ(asked[0].m_nStyle, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(asked[0].m_nAnswer, IDNO);
    EXPECT_EQ(asked[1].m_strText, "Save changes?");
    EXPECT_EQ(asked[1].m_strCaption, "");
    EXPECT_EQ(asked[1].m_nAnswer, IDCANCEL);
    EXPECT_EQ(asked[2].m_nStyle, MB_OK);

    ClearAskedBoxes();
    EXPECT_TRUE(GetAskedBoxes().empty());
}

TEST_F(MessageBoxTest, MessageBoxIdShowsTheTranslatedResourceText) {
    // The text id is not the message number less a constant: 62447 belongs to #1633 and 63111 to
    // #2627, which are 60814 and 60484 apart.
    ASSERT_TRUE(RegisterTranslation("#1633", "Please select an item"));
    EXPECT_EQ(MessageBoxId(62447, MB_OK | MB_ICONINFORMATION), IDOK);
    QueueAnswer(IDYES);
    EXPECT_EQ(MessageBoxId(63111, MB_YESNO), IDYES);

    const auto asked = GetAskedBoxes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].m_strText, "Please select an item");
    EXPECT_EQ(asked[1].m_strText, "#2627");  // no translation yet: the text id, not an empty box
}

TEST_F(MessageBoxTest, PresenterAnswersUnlessQuiet) {
    auto presenter = std::make_shared<FakeMessageBoxPresenter>();
    SetMessageBoxPresenter(presenter);
    QueueAnswer(IDNO);
    // The queued IDNO is passed over, so the presenter comes before the queue. IDRETRY is also the
    // default of this style, which is why m_shown is needed to prove that the presenter was asked.
    EXPECT_EQ(tyvBox("shown", "", MB_RETRYCANCEL), IDRETRY);
    SetQuietMode(true);
    EXPECT_EQ(tyvBox("not shown", "", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(presenter->m_shown, std::vector<std::string>{"shown"});
    EXPECT_EQ(GetAskedBoxes().size(), 2u);
}

TEST_F(MessageBoxTest, ConcurrentBoxesUseEveryQueuedAnswerOnce) {
    constexpr int kThreads = 4;
    constexpr int kBoxes = 50;
    // 200 answers alternate between No and Yes, so exactly 100 are Yes. If a No were lost, its box
    // would fall back to the default Yes and the total would rise above 100.
    for (int i = 0; i < kThreads * kBoxes; ++i) QueueAnswer(i % 2 ? IDYES : IDNO);
    std::vector<std::thread> threads;
    std::vector<int> yes(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &yes] {
            // Each thread adds only to its own element, and the sum is taken after the joins, so
            // the counters need no lock.
            for (int i = 0; i < kBoxes; ++i) yes[static_cast<std::size_t>(t)] += tyvBox("?", "", MB_YESNO) == IDYES;
        });
    for (auto& thread : threads) thread.join();
    int total = 0;
    for (int n : yes) total += n;
    EXPECT_EQ(total, kThreads * kBoxes / 2);
    EXPECT_EQ(GetQueuedAnswerCount(), 0);
    EXPECT_EQ(GetAskedBoxes().size(), static_cast<std::size_t>(kThreads * kBoxes));
}

}  // namespace
