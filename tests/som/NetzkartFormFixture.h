#pragma once
// What the tests of both map windows share: a fresh window per test, the scripted
// dialogs emptied, and its controls looked up by name.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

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

// The controls both windows place alike: the map with its scroll bars, the training
// controls along the bottom and the first panel of settings.
inline const Platz kGemeinsamePlaetze[] = {
    {"EndBut", 592, 496, 73, 57},
    {"Panel1", 40, 0, 313, 73},
    {"NetzBreiteScroll", 112, 16, 185, 17},
    {"NeuronenBreiteScroll", 112, 48, 185, 17},
    {"LernIterationBut", 40, 520, 345, 33},
    {"NumberEdit", 40, 496, 73, 21},
    {"StepEdit", 352, 496, 65, 21},
    {"ProgressBar", 192, 496, 153, 25},
    {"ArrayOutBut", 392, 520, 73, 33},
    {"CounterEdit", 120, 496, 65, 21},
    {"IndexEdit", 520, 496, 65, 21},
    {"ArrayIndexOutBut", 472, 520, 113, 33},
    {"SelectOut", 304, 528, 73, 17},
    {"NetzVertikalScroll", 16, 72, 17, 401},
    {"NetzHorizontalScroll", 40, 472, 625, 17},
};

// The shared controls and the window's own ones stand where the description puts them.
// Labels may grow to fit their captions; their place stays.
template <size_t N>
void ExpectPlaces(const QWidget& form, const Platz (&eigene)[N])
{
    std::vector<Platz> alle(std::begin(kGemeinsamePlaetze), std::end(kGemeinsamePlaetze));
    alle.insert(alle.end(), std::begin(eigene), std::end(eigene));
    for (const Platz& p : alle) {
        const QWidget* w = form.findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr) << p.name;
        if (qobject_cast<const QLabel*>(w))
            EXPECT_EQ(w->pos(), QPoint(p.x, p.y)) << p.name;
        else
            EXPECT_EQ(w->geometry(), QRect(p.x, p.y, p.w, p.h)) << p.name;
    }
}
