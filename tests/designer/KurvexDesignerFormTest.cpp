// The plugin in a real form editor of Qt Designer's own components: a form with a chart is
// opened from a file, saved as Designer saves it, and opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesignerComponents>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QDesignerFormWindowManagerInterface>
#include <QDesignerIntegration>
#include <QDesignerObjectInspectorInterface>
#include <QDesignerPropertyEditorInterface>
#include <QDesignerWidgetBoxInterface>
#include <QDesignerActionEditorInterface>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

constexpr char kForm[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>DemoForm</class>
 <widget class="QWidget" name="DemoForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>600</width><height>400</height></rect></property>
  <widget class="TKurvex" name="Graphic">
   <property name="geometry"><rect><x>8</x><y>8</y><width>580</width><height>380</height></rect></property>
   <property name="AutoSave" stdset="0"><bool>true</bool></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>TKurvex</class><extends>QWidget</extends><header>Kurvex.h</header></customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
)";

// A box shown by the plugin would wait for a click that no test gives: it is closed and
// counted as a failure.
void CloseModalBoxes()
{
    if (QWidget* box = QApplication::activeModalWidget()) {
        const auto* message = qobject_cast<QMessageBox*>(box);
        ADD_FAILURE() << "unexpected box: " << box->windowTitle().toStdString() << ": "
                      << (message ? message->text().toStdString() : box->metaObject()->className());
        box->close();
    }
}

class DesignerForm : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The build's plugin folder, as QT_PLUGIN_PATH would name it for Designer.
        QCoreApplication::addLibraryPath(QStringLiteral(KVX_PLUGIN_DIR));
        // What Designer's main window sets up before it opens a form.
        QDesignerComponents::initializeResources();
        core = QDesignerComponents::createFormEditor(nullptr);
        QDesignerComponents::createTaskMenu(core, core);
        QDesignerComponents::initializePlugins(core);
        core->setWidgetBox(QDesignerComponents::createWidgetBox(core, nullptr));
        core->setPropertyEditor(QDesignerComponents::createPropertyEditor(core, nullptr));
        core->setObjectInspector(QDesignerComponents::createObjectInspector(core, nullptr));
        core->setActionEditor(QDesignerComponents::createActionEditor(core, nullptr));
        new QDesignerIntegration(core, core);
    }

    QDesignerFormWindowInterface* Open(const QString& file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QDesignerFormWindowInterface* form = core->formWindowManager()->createFormWindow(nullptr);
        form->setFileName(file);
        EXPECT_TRUE(form->setContents(&in));
        form->setDirty(false);
        Settle();
        return form;
    }

    // As Designer saves: the form's contents into its file, then the form is clean.
    static void Save(QDesignerFormWindowInterface* form)
    {
        QFile out(form->fileName());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(form->contents().toUtf8());
        out.close();
        form->setDirty(true);
        form->setDirty(false);
        Settle();
    }

    static void Settle()
    {
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, CloseModalBoxes);
        guard.start(200);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static inline QDesignerFormEditorInterface* core = nullptr;
    QTemporaryDir dir;
};

TEST_F(DesignerForm, TheAutomaticPrefixNamesTheFormAndIsStoredInTheFormFile)
{
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("demo.ui");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kForm);
    }
    QDesignerFormWindowInterface* form = Open(file);
    QWidget* chart = form->mainContainer()->findChild<QWidget*>("Graphic");
    ASSERT_NE(chart, nullptr) << "the plugin was not loaded";
    ASSERT_STREQ(chart->metaObject()->className(), "TKurvex");

    // Switched on in the property editor, then saved.
    form->cursor()->setWidgetProperty(chart, "UseDefaultFiles", true);
    Settle();
    Save(form);
    // The form's name, not the designer window's that shows it.
    EXPECT_TRUE(QFile::exists(dir.filePath("DemoForm_Graphic.kxs")));
    EXPECT_TRUE(QFile::exists(dir.filePath("DemoForm_Graphic.kxd")));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.kxs"}), QStringList{"DemoForm_Graphic.kxs"});
    EXPECT_EQ(chart->property("DefaultFilePrefix").toString(), "DemoForm_Graphic");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("DefaultFilePrefix")) << text.toStdString();
    EXPECT_TRUE(text.contains("DemoForm_Graphic")) << text.toStdString();
    EXPECT_FALSE(form->isDirty());
    delete form;

    // Opened again, the chart knows its prefix and reads its default files.
    QDesignerFormWindowInterface* again = Open(file);
    QWidget* reopened = again->mainContainer()->findChild<QWidget*>("Graphic");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->property("DefaultFilePrefix").toString(), "DemoForm_Graphic");
    delete again;
}

}   // namespace
