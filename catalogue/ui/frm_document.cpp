/*
 * Builds the document dialog: a required name, and a link that may be blank, a web address or an
 * existing file, with a "..." button that picks a file. IsAddress separates addresses from file
 * paths for both the check and the button.
 */
#include "catalogue/ui/frm_document.h"

#include "catalogue/document.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

TfrmDocument::TfrmDocument(QWidget* parent, TCatalogue& catalogue, TDocument* object, TMode mode)
    : TfrmDefaultDlg(parent, TDocument::StaticClass(), QStringLiteral("Document")) {
  AddText<TDocument>(QStringLiteral("Name"), &TDocument::Name, &TDocument::SetName)
      .Required(QStringLiteral("Document name"));
  // A file field that also takes web addresses: only a file that is not there fails.
  TField& link = AddText<TDocument>(QStringLiteral("Link"), &TDocument::Link, &TDocument::SetLink);
  auto* edit = qobject_cast<QLineEdit*>(link.Editor);
  link.Checked([edit] {
    const QString text = edit->text().trimmed();
    // Only a link that is neither blank nor an address and names no existing file raises "Link not
    // found".
    if (text.isEmpty() || IsAddress(text) || QFileInfo(text).isFile()) return QString();
    return QStringLiteral("Link not found");
  });
  AddRowButton(link, QStringLiteral("..."), [this, edit] {
    // For a web address the file dialog opens with no start folder; otherwise it opens in the
    // folder of the typed path.
    const QString start = IsAddress(edit->text()) ? QString() : QFileInfo(edit->text().trimmed()).path();
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Link"), start);
    if (!chosen.isEmpty()) edit->setText(chosen);
  });
  SetObject(object, mode);
}

TDocument* TfrmDocument::Document() const {
  return As<TDocument>();
}

bool TfrmDocument::IsAddress(const QString& link) {
  static const QRegularExpression address(QStringLiteral("^([a-z][a-z0-9+.-]*://|mailto:|www\\.)"),
                                          QRegularExpression::CaseInsensitiveOption);
  return address.match(link.trimmed()).hasMatch();
}
