#pragma once
// What the tests of both map windows share: a fresh window per test, the scripted
// dialogs emptied, and its controls looked up by name.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>

#include "platform/Dialogs.h"

template <class Form>
class NetzkartFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogs = CurrentScriptedDialogs();
        ASSERT_NE(dialogs, nullptr);
        dialogs->Clear();
        form = std::make_unique<Form>();
    }

    template <class W>
    W* Control(const char* name)
    {
        W* w = form->template findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* Edit(const char* name) { return Control<QLineEdit>(name); }
    std::string Counter() { return Edit("CounterEdit")->text().toStdString(); }

    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<Form> form;
};

// Where the stored window description puts a control.
struct Platz {
    const char* name;
    int x, y, w, h;
};
