#pragma once
// A clean dialog runtime for the dialog-kit tests: no presenter, empty scripts and
// records, no translations, left-to-right layout.

#include <gtest/gtest.h>

#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/DialogServices.h"

class DialogKitTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        SetDialogPresenter(nullptr);
        ClearDialogActions();
        ClearDialogRuns();
        ClearShellOpened();
        ClearColourChoices();
        SetQuietMode(false);
        ClearQueuedAnswers();
        ClearAskedBoxes();
        ClearTranslations();
        SetRightToLeftLayout(false);
        ClearActionTrail();
        SetTranslateDialogHandler(nullptr);
        SetDialogHeaderTemplate(false);
        SetSubstitutionMode(false);
        SetHelpLanguageCode("en");
        SetHelpSiteAddress("https://help.test/text");
    }
};
