#pragma once
// The import wizard's last choices, kept per archive and offered again at the next import.

#include "store/text_blob_obj.h"

#include <QDateTime>

class TImportSettings : public TTextBlobObj {
 public:
  TImportSettings();

  void SaveValues() const override;
  void LoadValues() override;

  int FirstBatchYear() const { return fFirstBatchYear; }
  void SetFirstBatchYear(int value) { fFirstBatchYear = value; }
  int TargetCategory() const { return fTargetCategory; }
  void SetTargetCategory(int value) { fTargetCategory = value; }
  int TargetSeries() const { return fTargetSeries; }
  void SetTargetSeries(int value) { fTargetSeries = value; }
  int FirstBatchNo() const { return fFirstBatchNo; }
  void SetFirstBatchNo(int value) { fFirstBatchNo = value; }
  QString ISO() const { return fISO; }
  void SetISO(const QString& value) { fISO = value; }
  // Empty: the source directory describes the batch.
  QString BatchRemarks() const { return fBatchRemarks; }
  void SetBatchRemarks(const QString& value) { fBatchRemarks = value; }
  QString ImportDevice() const { return fImportDevice; }
  void SetImportDevice(const QString& value) { fImportDevice = value; }
  QString Photographer() const { return fPhotographer; }
  void SetPhotographer(const QString& value) { fPhotographer = value; }
  QString Location() const { return fLocation; }
  void SetLocation(const QString& value) { fLocation = value; }
  // Date and month of new batches; the current time when nothing usable is stored.
  QDateTime Date() const { return fDate; }
  void SetDate(const QDateTime& value) { fDate = value; }

  // "dd-MM-yyyy hh:mm:ss", the form of the other dates in settings text.
  static QString DateTimeToText(const QDateTime& value);
  // Also a plain date (midnight) or ISO text; nothing for other text.
  static std::optional<QDateTime> DateTimeFromText(const QString& text);

 private:
  int fFirstBatchYear = -1;
  int fTargetCategory = -1;
  int fTargetSeries = -1;
  int fFirstBatchNo = -1;
  QString fISO;
  QString fBatchRemarks;
  QString fImportDevice;
  QString fPhotographer;
  QString fLocation;
  QDateTime fDate;
};
