// The printer interface: the recording printer tests rely on, and the PDF file printer.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Exception.h"
#include "platform/QtPrinter.h"
#include "platform/RecordingPrinter.h"
#include "platform/SafeFile.h"
#include "tests/support/FileFaults.h"

namespace {

// gcc 12 misreads the inlined move of the answer variant as a use of uninitialised bytes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void RefuseNextSetup(ScriptedDialogs& dialogs) { dialogs.Push(false); }
#pragma GCC diagnostic pop

// Page objects of a PDF (not the page tree).
int PdfPageCount(const std::string& bytes)
{
    // The lookahead rejects "/Type /Pages", the page tree, and accepts "/Type /Page"; the white
    // space between the two names is optional.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    // Latin-1 turns each byte into one character, and the explicit length carries the text past
    // zero bytes, so binary streams in the file do no harm.
    return static_cast<int>(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).count(page));
}

TEST(RecordingPrinterTest, KeepsJobsPagesAndCallsInOrder)
{
    RecordingPrinter p;
    p.BeginDoc("Erster");
    EXPECT_TRUE(p.Printing());
    EXPECT_EQ(p.Title(), "Erster");
    p.GetCanvas().Rectangle(1, 2, 3, 4);
    p.NewPage();
    p.GetCanvas().TextOut(5, 6, "Seite 2");
    p.EndDoc();
    p.BeginDoc("Zweiter");
    p.Abort();

    // Drawing calls do not appear among the events; they are kept with the page that was current
    // when they were made.
    EXPECT_EQ(p.Events(),
              (std::vector<std::string>{"BeginDoc 'Erster'", "NewPage", "EndDoc", "BeginDoc 'Zweiter'", "Abort"}));
    // The size checks come as ASSERT because the lines after them index into the lists.
    ASSERT_EQ(p.Jobs().size(), 2u);
    const RecordingPrinter::Job& first = p.Jobs()[0];
    EXPECT_TRUE(first.ended);
    ASSERT_EQ(first.pages.size(), 2u);
    EXPECT_EQ(first.pages[0].lines, std::vector<std::string>{"Rectangle(1,2,3,4)"});
    EXPECT_EQ(first.pages[1].lines, std::vector<std::string>{"TextOut(5,6,'Seite 2')"});
    // An aborted job stays in the list, marked as aborted and not as ended.
    EXPECT_TRUE(p.Jobs()[1].aborted);
    EXPECT_FALSE(p.Jobs()[1].ended);
    // After Abort no job is open, so there is neither a canvas nor a page to add to.
    EXPECT_THROW(p.GetCanvas(), Exception);
    EXPECT_THROW(p.NewPage(), Exception);
}

// Layout tests on the recording printer see the pages the PDF printer makes.
TEST(RecordingPrinterTest, PageMatchesThePdfPrinter)
{
    struct Case {
        TPrinterPaper paper;
        int dpi;
        TPrinterOrientation o;
    };
    const Case cases[] = {
        {ppA4, 600, poPortrait},  {ppA4, 600, poLandscape},    {ppA3, 300, poPortrait},
        {ppA5, 300, poLandscape}, {ppLetter, 100, poPortrait},
    };
    for (const Case& c : cases) {
        RecordingPrinter rec;
        // No job is begun on this printer, so the file name is never used for writing; just its
        // page measurements count.
        QtPrinter pdf("unused.pdf", c.dpi);
        // The casts give both pointers the common type Printer*, without which the braced list has
        // no single element type to loop over.
        for (Printer* p : {static_cast<Printer*>(&rec), static_cast<Printer*>(&pdf)}) {
            p->SetPaper(c.paper);
            p->SetOrientation(c.o);
        }
        // The recording printer takes its resolution through a setter, the PDF printer through its
        // constructor; both need the same value before the pixel sizes can agree.
        rec.SetResolution(c.dpi, c.dpi);
        SCOPED_TRACE(std::string(PaperName(c.paper)) + " " + std::to_string(c.dpi) + " dpi, orientation "
                     + std::to_string(c.o));
        EXPECT_EQ(rec.PageWidth(), pdf.PageWidth());
        EXPECT_EQ(rec.PageHeight(), pdf.PageHeight());
        EXPECT_EQ(rec.PageWidth() > rec.PageHeight(), c.o == poLandscape);
        EXPECT_EQ(pdf.DpiY(), c.dpi);
        rec.BeginDoc("x");
        EXPECT_EQ(rec.GetCanvas().DpiX(), c.dpi);
        rec.EndDoc();
        // rec is new in each case, so job 0 is the one just printed.
        EXPECT_EQ(rec.Jobs()[0].pageWidth, rec.PageWidth());
    }
    RecordingPrinter fixed;
    // A size given in pixels is for portrait: 400 x 600 becomes 600 x 400 once the orientation is
    // landscape.
    fixed.SetPagePixels(400, 600);
    fixed.SetOrientation(poLandscape);
    EXPECT_EQ(fixed.PageWidth(), 600);
    EXPECT_EQ(fixed.PageHeight(), 400);
}

TEST(RecordingPrinterTest, SettingsAreRefusedWhileAJobRuns)
{
    RecordingPrinter p;
    p.BeginDoc("x");
    EXPECT_THROW(p.SetOrientation(poLandscape), Exception);
    EXPECT_THROW(p.SetCopies(3), Exception);
    EXPECT_THROW(p.BeginDoc("y"), Exception);
    // Unlike the setters, Setup answers a running job with false instead of an exception.
    EXPECT_FALSE(p.Setup());
    p.EndDoc();
    // A count of 0 is raised to 1, the smallest number of copies.
    p.SetCopies(0);
    EXPECT_EQ(p.Copies(), 1);
    p.SetCopies(3);
    EXPECT_EQ(p.Copies(), 3);
}

TEST(RecordingPrinterTest, SetupGoesThroughDialogsAndAFailedBeginStartsNoJob)
{
    ScriptedDialogs dialogs;
    // The previous dialogs are kept and put back before the local ones go out of scope, or later
    // tests would reach a destroyed object.
    Dialogs* previous = &CurrentDialogs();
    SetCurrentDialogs(&dialogs);
    RecordingPrinter p;
    // Stands for what the user changes in the setup dialog; it must take effect only when the
    // dialog is accepted.
    p.OnSetup = [](RecordingPrinter& printer) { printer.SetOrientation(poLandscape); };
    // One refusal is queued and the first Setup uses it up. The second finds no answer waiting and
    // counts as accepted, so the orientation changes only then.
    RefuseNextSetup(dialogs);
    EXPECT_FALSE(p.Setup());
    EXPECT_EQ(p.Orientation(), poPortrait);
    EXPECT_TRUE(p.Setup());
    EXPECT_EQ(p.Orientation(), poLandscape);
    SetCurrentDialogs(previous);
    ASSERT_EQ(dialogs.Log().size(), 2u);
    EXPECT_EQ(dialogs.Log()[0].request, ScriptedDialogs::Request::PrinterSetup);

    // The failure applies to one BeginDoc: the first throws and leaves no job behind, the second
    // starts normally.
    p.FailNextBegin("Drucker nicht bereit");
    EXPECT_THROW(p.BeginDoc("x"), Exception);
    EXPECT_FALSE(p.Printing());
    EXPECT_TRUE(p.Jobs().empty());
    p.BeginDoc("x");
    EXPECT_TRUE(p.Printing());
    p.EndDoc();
}

TEST(PaperTest, NamesRoundTrip)
{
    for (TPrinterPaper paper : {ppA4, ppA3, ppA5, ppLetter}) {
        TPrinterPaper back = ppA4;
        ASSERT_TRUE(PaperFromName(PaperName(paper), back));
        EXPECT_EQ(back, paper);
    }
    // Starts as ppA3 so that the change to ppLetter is visible. The name is found in lower case
    // too, and an unknown one gives false.
    TPrinterPaper p = ppA3;
    EXPECT_TRUE(PaperFromName("letter", p));
    EXPECT_EQ(p, ppLetter);
    EXPECT_FALSE(PaperFromName("B5", p));
}

class QtPrinterPdfTest : public TempFolderTest {};

TEST_F(QtPrinterPdfTest, EveryJobLandsInTheOneFileWithItsPages)
{
    const std::string file = Path("druck.pdf");
    QtPrinter p(file, 300);
    p.SetOrientation(poLandscape);
    EXPECT_EQ(p.DpiX(), 300);
    EXPECT_GT(p.PageWidth(), p.PageHeight());
    p.BeginDoc("Eins");
    EXPECT_EQ(p.GetCanvas().DpiX(), 300);
    p.GetCanvas().Rectangle(100, 100, 1000, 500);
    p.NewPage();
    p.GetCanvas().TextOut(100, 100, "Zwei");
    p.EndDoc();
    p.BeginDoc("Drei");
    p.GetCanvas().TextOut(100, 100, "Drei");
    p.EndDoc();
    // Both jobs have ended by now, yet the file appears only with Finish, which is how several
    // jobs can share it.
    EXPECT_FALSE(FileExists(file));   // written only when finished
    p.Finish();
    const std::string bytes = ReadFileBytes(file);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    // Two pages from the first job and one from the second.
    EXPECT_EQ(PdfPageCount(bytes), 3);
    EXPECT_EQ(p.PageCount(), 3);
}

TEST_F(QtPrinterPdfTest, NothingPrintedOrAbortedWritesNothingAndSaysSo)
{
    const std::string file = Path("alt.pdf");
    // The old content serves as a witness: all three printers below aim at this file, and it must
    // still read "alt" at the end.
    WriteFileAtomically(file, "alt");
    {
        // Each printer has its own block, so its destructor has run before the file is read back.
        QtPrinter p(file, 150);
        EXPECT_THROW(p.Finish(), Exception);
    }
    {
        QtPrinter p(file, 150);
        p.BeginDoc("x");
        p.GetCanvas().Rectangle(0, 0, 10, 10);
        p.Abort();
        // Caught by hand because the message matters: it has to name the abort as the reason.
        try {
            p.Finish();
            ADD_FAILURE() << "an aborted file was reported as written";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find("abgebrochen"), std::string::npos) << e.what();
        }
    }
    {
        QtPrinter p(file, 150);
        p.BeginDoc("x");
        p.EndDoc();
        // destroyed without Finish
    }
    EXPECT_EQ(ReadFileBytes(file), "alt");
}

TEST_F(QtPrinterPdfTest, AnUnwritableFolderIsReported)
{
    // The folder "fehlt" is never created. A job is completed first, since Finish also throws when
    // nothing was printed, and the error is expected from Finish, not from BeginDoc or EndDoc.
    QtPrinter p(Path("fehlt/druck.pdf"), 150);
    p.BeginDoc("x");
    p.EndDoc();
    EXPECT_THROW(p.Finish(), Exception);
}

}   // namespace
