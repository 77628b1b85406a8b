/*
 * Sets up the shared fixture for the preview tests: a test environment with its opened database,
 * report and PDF folders under the environment's system path, and the globals the print code
 * reads. Members initialise in declaration order, so env exists before db opens it and before rpt
 * and pdf take its path. The constructor seeds one DET row and refills the print registry, and the
 * destructor undoes both. The helpers list what a run left behind: PDFs, scripts, SPOOL rows, PDF
 * pages and script page breaks.
 */
#pragma once
// A database with one declaration to preview or print, the print windows
// registered with the openers, and printed documents written as PDF into a
// folder of the test's own.
#include "../../support/testdb.h"
#include "platform/database.h"
#include "printing/ui/frmvprevia.h"
#include "printing/ui/registroimpresion.h"
#include "shell/core/modglobal.h"
#include "shell/ui/registroventanas.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>

namespace previaprueba {

inline const QString kRuc = QStringLiteral("20100070970");

struct Base {
    testdb::Entorno env;
    std::shared_ptr<Database> db = env.abrir();
    QString rpt = env.sysPath + QStringLiteral("RPT/");
    QString pdf = env.sysPath + QStringLiteral("TMP/");
    cUtilitario util;

    Base()
    {
        gdbBase = db;
        goUtilitario = &util;
        gsRutaRpt = rpt;
        gsUsuario = QStringLiteral("USUARIO1");
        gsPeriodo = QStringLiteral("1998");
        gsFormulario = QStringLiteral("0951");
        // Sends the PDF printer's output into this test's TMP folder; the destructor unsets it
        // again.
        qputenv("QX_PRINTER_PDF", pdf.toLocal8Bit());
        db->exec(QStringLiteral("INSERT INTO DET (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, Casilla, i_valor)"
                                " VALUES (?, 6, '1998', '0951', '028', '4421234')"),
                 {kRuc});
        // The registry is emptied before registering so that a second fixture in the same process
        // does not register twice.
        registro::limpiar();
        pRegistrarImpresion();
    }
    ~Base()
    {
        registro::limpiar();
        qunsetenv("QX_PRINTER_PDF");
        gdbBase.reset();
        goUtilitario = nullptr;
    }
    void preparar(frmVPrevia &w, bool anexo) const
    {
        w.iOpcion = 1;
        w.bAnexo = anexo;
        w.sRuc = kRuc;
        w.sRaSoc = QStringLiteral("COMERCIAL A");
        w.sPeriodo = QStringLiteral("1998");
        w.sFormulario = QStringLiteral("0951");
        w.sCodReporte = QStringLiteral("PR0003");
    }
    QStringList pdfs() const { return QDir(pdf).entryList({QStringLiteral("*.pdf")}, QDir::Files); }
    QStringList guiones() const { return testdb::archivos(rpt); }
    QStringList spool() const
    {
        QStringList l;
        for (const QSqlRecord &r : db->select(QStringLiteral("SELECT CodRep, Archivo FROM SPOOL ORDER BY Archivo")))
            l << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        return l;
    }
    // Pages of a PDF: its page objects.
    int paginasPdf(const QString &nombre) const
    {
        QFile f(pdf + nombre);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // Counts "/Type /Page" objects; the lookahead skips "/Pages", the page tree. Returns -1
        // when the file cannot be read.
        return QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
    }
    int saltos(const QString &guion) const
    {
        QFile f(rpt + guion);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // Counts lines that are exactly "pNuevaHoja" in the CRLF-separated script, so a one-page
        // print gives 0 and the PDF has this count plus one pages.
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")).count(QStringLiteral("pNuevaHoja"));
    }
};

} // namespace previaprueba
