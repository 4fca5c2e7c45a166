/*
 * Builds the website edit dialog from text fields for the name, host, html directory, user id and
 * password, plus a check box for passive FTP, each bound to a getter/setter pair. The object is
 * loaded last with SetObject.
 */
#include "catalogue/ui/frm_website.h"

#include "catalogue/website.h"

TfrmWebsite::TfrmWebsite(QWidget* parent, TCatalogue& catalogue, TWebsite* object, TMode mode)
    : TfrmDefaultDlg(parent, TWebsite::StaticClass(), QStringLiteral("Website")) {
  AddText<TWebsite>(QStringLiteral("Name"), &TWebsite::Name, &TWebsite::SetName)
      .Required(QStringLiteral("Website name"));
  AddText<TWebsite>(QStringLiteral("FTP host"), &TWebsite::FtpHost, &TWebsite::SetFtpHost);
  AddText<TWebsite>(QStringLiteral("HTML directory"), &TWebsite::HtmlDir, &TWebsite::SetHtmlDir);
  AddText<TWebsite>(QStringLiteral("User id"), &TWebsite::UserId, &TWebsite::SetUserId);
  TField& password = AddText<TWebsite>(QStringLiteral("Password"), &TWebsite::Password, &TWebsite::SetPassword);
  // The editor masks what is typed; the cast depends on AddText creating a QLineEdit.
  qobject_cast<QLineEdit*>(password.Editor)->setEchoMode(QLineEdit::Password);
  AddCheck<TWebsite>(QStringLiteral("Passive FTP"), &TWebsite::PassiveFtp, &TWebsite::SetPassiveFtp);
  SetObject(object, mode);
}

TWebsite* TfrmWebsite::Website() const {
  return As<TWebsite>();
}
