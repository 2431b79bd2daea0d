#pragma once
// The shared Qt printer in a state whose next start fails the way a missing print queue
// makes it fail (PDF output without a file), and back to its settings afterwards.
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>

#include "platform/Dialogs.h"

class SharedPrinterWithoutQueue {
public:
    SharedPrinterWithoutQueue()
        : format_(SharedPrinter().outputFormat()), fileName_(SharedPrinter().outputFileName())
    {
        // In this order: an empty file name turns the printer back to a print queue
        // where there is one.
        SharedPrinter().setOutputFileName(QString());
        SharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    ~SharedPrinterWithoutQueue()
    {
        SharedPrinter().setOutputFormat(format_);
        SharedPrinter().setOutputFileName(fileName_);
    }
    SharedPrinterWithoutQueue(const SharedPrinterWithoutQueue&) = delete;
    SharedPrinterWithoutQueue& operator=(const SharedPrinterWithoutQueue&) = delete;

    // What "In PDF-Datei drucken" in the printer set-up does. False when the printer
    // refused the change.
    static bool PrintToFile(const QString& fileName)
    {
        SharedPrinter().setOutputFileName(fileName);
        return SharedPrinter().outputFileName() == fileName;
    }

private:
    QPrinter::OutputFormat format_;
    QString fileName_;
};

// Page objects of a PDF file (not the page tree); -1 when it is missing or no PDF.
inline int PdfFilePages(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(bytes).count(page));
}
