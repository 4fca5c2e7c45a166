#pragma once
// A series (table "reportage"): a named shoot or story with a period and a
// location, under a category; its batches and their photos belong to it.

#include "store/po_association.h"

#include <QDateTime>

class TReportage : public TPersObj {
  QUILL_PERSISTENT(TReportage, "reportage", "reportageId")
 public:
  // A new series runs from today until today.
  TReportage();
  ~TReportage() override;

  int Category() const { return fCategory; }
  void SetCategory(int category) { SetField(fCategory, category); }
  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }
  QString Location() const { return fLocation; }
  void SetLocation(const QString& location) { SetField(fLocation, location); }
  QDateTime PeriodFrom() const { return fPeriodFrom; }
  void SetPeriodFrom(const QDateTime& from) { SetField(fPeriodFrom, from); }
  QDateTime PeriodUntil() const { return fPeriodUntil; }
  void SetPeriodUntil(const QDateTime& until) { SetField(fPeriodUntil, until); }
  QString FlickrKey() const { return fFlickrKey; }
  void SetFlickrKey(const QString& key) { SetField(fFlickrKey, key); }
  QString FlickrUser() const { return fFlickrUser; }
  void SetFlickrUser(const QString& user) { SetField(fFlickrUser, user); }

  // Documents of the series (SED_ASSOC), master: the archive-wide documents.
  TPOAssociation& Documents() { return fDocuments; }

  QString DisplayText() const override { return fName; }
  // Name, location, period from and until as short dates.
  QStringList ListItemTexts() const override;
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  // All or nothing; a deleted series takes its batches along (and so their photos) and its
  // document links. The document association is saved too.
  bool Save() override;

 private:
  int fCategory = 0;
  QString fName;
  QString fLocation;
  QDateTime fPeriodFrom;
  QDateTime fPeriodUntil;
  QString fFlickrKey;
  QString fFlickrUser;

  TPOAssociation fDocuments;
};
