/*
 * A persistent website record made of five text fields and one flag. Each setter goes through
 * SetField, and the row loading and saving in website.cpp map the fields onto the table's columns.
 * The tree node and the display text both show the name.
 */
#pragma once
// A website that album categories publish to (table "website").

#include "store/pers_obj.h"

class TWebsite : public TPersObj {
  QUILL_PERSISTENT(TWebsite, "website", "websiteid")
 public:
  QString Name() const { return fName; }
  // Every setter routes its change through the base class's SetField rather than assigning the
  // member directly.
  void SetName(const QString& name) { SetField(fName, name); }
  QString FtpHost() const { return fFtpHost; }
  void SetFtpHost(const QString& host) { SetField(fFtpHost, host); }
  QString HtmlDir() const { return fHtmlDir; }
  void SetHtmlDir(const QString& dir) { SetField(fHtmlDir, dir); }
  QString UserId() const { return fUserId; }
  void SetUserId(const QString& user) { SetField(fUserId, user); }
  QString Password() const { return fPassword; }
  void SetPassword(const QString& password) { SetField(fPassword, password); }
  bool PassiveFtp() const { return fPassiveFtp; }
  void SetPassiveFtp(bool passive) { SetField(fPassiveFtp, passive); }

  // The html directory followed by "/"; empty when the directory is blank. Album addresses start here.
  QString WebRoot() const;

  // Only the name is shown, in lists and as the tree node text.
  QString DisplayText() const override { return fName; }
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;

 private:
  QString fName;
  QString fFtpHost;
  QString fHtmlDir;
  QString fUserId;
  QString fPassword;
  // Passive FTP is off for a new website until it is set or loaded from a row.
  bool fPassiveFtp = false;
};
