#pragma once
// A photo (table "foto"): the catalogue record of one image file with its
// place on disk, number within its batch, description, EXIF facts, keywords,
// copies and stored thumbnail.
//
// A photo loads its keyword links (KW_ASSOC, master: the archive-wide
// keywords) and its copies (REPRODUCTIES by "fotoid") together with its row;
// whole collections of photos fill both with a fixed number of queries
// (LoadChildrenBulk). Document links (FOD_ASSOC) load on first use.

#include "catalogue/copy.h"
#include "catalogue/keyword.h"
#include "store/po_association.h"
#include "store/po_collection.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class TFoto : public TPersObj {
  QUILL_PERSISTENT(TFoto, "foto", "fotoid")
 public:
  TFoto();
  ~TFoto() override;

  // --- fields ---------------------------------------------------------------------------------
  int FilmId() const { return fFilmId; }
  void SetFilmId(int id);  // forgets the cached batch texts
  // The archive keeps file paths of at most this many characters; a longer one would be stored cut
  // and name a file that does not exist, so such files are refused.
  static constexpr int kMaxPathLength = 400;

  int Quality() const { return fQuality; }
  void SetQuality(int quality) { SetField(fQuality, quality); }
  QString DiskLabel() const { return fDiskLabel; }
  void SetDiskLabel(const QString& label) { SetField(fDiskLabel, label); }
  QString Description() const { return fDescription; }
  void SetDescription(const QString& description) { SetField(fDescription, description); }
  QString FotoNr() const { return fFotoNr; }
  void SetFotoNr(const QString& number) { SetField(fFotoNr, number); }
  // The original file (e.g. the RAW file). A different path also becomes the default file and
  // asks for a new thumbnail.
  QString FileName() const { return fFileName; }
  void SetFileName(const QString& fileName);
  QString Location() const { return fLocation; }
  void SetLocation(const QString& location) { SetField(fLocation, location); }
  int ReportageId() const { return fReportageId; }
  void SetReportageId(int id) { SetField(fReportageId, id); }
  // The file that is shown and exported; the search name follows it.
  QString DefaultFileName() const { return fDefaultFileName; }
  void SetDefaultFileName(const QString& fileName);
  QDateTime ExifDate() const { return fExifDate; }
  void SetExifDate(const QDateTime& date) { SetField(fExifDate, date); }
  QDateTime ExifTime() const { return fExifTime; }
  void SetExifTime(const QDateTime& time) { SetField(fExifTime, time); }
  QString ExifMake() const { return fExifMake; }
  void SetExifMake(const QString& make) { SetField(fExifMake, make); }
  QString ExifModel() const { return fExifModel; }
  void SetExifModel(const QString& model) { SetField(fExifModel, model); }
  int ExifHeight() const { return fExifHeight; }
  void SetExifHeight(int height) { SetField(fExifHeight, height); }
  int ExifWidth() const { return fExifWidth; }
  void SetExifWidth(int width) { SetField(fExifWidth, width); }
  QString ExifIsColor() const { return fExifIsColor; }
  void SetExifIsColor(const QString& color) { SetField(fExifIsColor, color); }
  QString ExifFlash() const { return fExifFlash; }
  void SetExifFlash(const QString& flash) { SetField(fExifFlash, flash); }
  QString ExifFocalLength() const { return fExifFocalLength; }
  void SetExifFocalLength(const QString& focalLength) { SetField(fExifFocalLength, focalLength); }
  QString ExifExposure() const { return fExifExposure; }
  void SetExifExposure(const QString& exposure) { SetField(fExifExposure, exposure); }
  QString ExifAperture() const { return fExifAperture; }
  void SetExifAperture(const QString& aperture) { SetField(fExifAperture, aperture); }
  QString ExifWhiteBalance() const { return fExifWhiteBalance; }
  void SetExifWhiteBalance(const QString& whiteBalance) { SetField(fExifWhiteBalance, whiteBalance); }
  QString ExifColorSpace() const { return fExifColorSpace; }
  void SetExifColorSpace(const QString& colorSpace) { SetField(fExifColorSpace, colorSpace); }
  QString ExifIso() const { return fExifIso; }
  void SetExifIso(const QString& iso) { SetField(fExifIso, iso); }
  QString ExifComments() const { return fExifComments; }
  void SetExifComments(const QString& comments) { SetField(fExifComments, comments); }
  QString ExifDpi() const { return fExifDpi; }
  void SetExifDpi(const QString& dpi) { SetField(fExifDpi, dpi); }
  QString ExifXml() const { return fExifXml; }
  void SetExifXml(const QString& text) { SetField(fExifXml, text); }
  QString SearchFileName() const { return fSearchFileName; }
  void SetSearchFileName(const QString& name) { SetField(fSearchFileName, name); }
  int BackupId() const { return fBackupId; }
  void SetBackupId(int id) { SetField(fBackupId, id); }
  QString Photographer() const { return fPhotographer; }
  void SetPhotographer(const QString& photographer) { SetField(fPhotographer, photographer); }
  QString FotoTag() const { return fFotoTag; }
  void SetFotoTag(const QString& tag) { SetField(fFotoTag, tag); }
  QString FlickrKey() const { return fFlickrKey; }
  void SetFlickrKey(const QString& key) { SetField(fFlickrKey, key); }
  QString FlickrUser() const { return fFlickrUser; }
  void SetFlickrUser(const QString& user) { SetField(fFlickrUser, user); }

  // The upper-cased file name without folder ("/a/b/img_1.jpg" -> "IMG_1.JPG"); stored Windows
  // paths count too.
  static QString SearchNameFor(const QString& path);

  // --- the batch, read once --------------------------------------------------------------------
  QString BatchYear() const;
  QString BatchNumber() const;
  QString BatchMonth() const;

  // --- keywords ---------------------------------------------------------------------------------
  // Found (letter case ignored) or created in the archive-wide keywords, then linked; blank text
  // is ignored. The link and a new keyword are written by Save.
  TKeyword* AddKeyword(const QString& text);
  void AddKeywords(const QStringList& lines);
  // Unlinks the keyword whose text matches the trimmed text, letter case ignored; the keyword stays.
  void RemoveKeyword(const QString& text);
  TEnumerator Keywords();
  QStringList KeywordTexts();
  TPOAssociation& KeywordLinks() { return fKeywords; }

  // --- copies -----------------------------------------------------------------------------------
  TCopy* AddCopy(std::unique_ptr<TCopy> copy);  // sets its photo id; marks the photo modified
  void RemoveCopy(TCopy* copy);
  TEnumerator Copies();
  TPOCollectionOf<TCopy>& CopyCollection() { return fCopies; }

  // --- documents (FOD_ASSOC) --------------------------------------------------------------------
  TPOAssociation& Documents() { return fDocuments; }

  // --- thumbnail --------------------------------------------------------------------------------
  // Asks for a new thumbnail from the default file on the next write.
  void RequestThumbnail();
  bool ThumbnailDirty() const { return fThumbnailDirty; }
  // Takes a thumbnail made elsewhere (on a worker thread) from madeFrom, when that still is the
  // default file; the next write then stores it instead of decoding the file again. Answers
  // whether it was taken.
  bool UseThumbnail(const QString& madeFrom, const QImage& thumbnail, const QByteArray& jpeg);
  // Decoded from the stored JPEG on first use; null when there is none.
  QImage Thumbnail() const;
  // The stored JPEG as read or last made (what goes into "afbeelding").
  QByteArray ThumbnailJpeg() const { return fThumbnailJpeg; }

  // --- files ------------------------------------------------------------------------------------
  // Default file, original and every copy's file: each path once, blanks left out.
  QStringList OwnFiles();
  // Sends OwnFiles to the trash; false when one could not be moved.
  bool DeleteFiles();
  bool SetFilesReadOnly(bool readOnly);
  // True when the original or the default file exists and is read-only.
  bool FilesReadOnly() const;

  // --- persistence ------------------------------------------------------------------------------
  QString DisplayText() const override;
  // Caption, description, location, file name and one empty column.
  QStringList ListItemTexts() const override;
  // Caption, then "Keywords" and "Copies" with theirs below.
  void FillTreeNode(TTreeNode& node) override;
  // Copies the other photo as a duplicate: its photo number gets "(c)"; keywords become new links;
  // series, backup, photographer, tag, Flickr fields and copies stay.
  void AssignFrom(const TPersObj& other) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  // Makes a dirty thumbnail first, then, all or nothing: the row; for a deleted photo its keyword,
  // album and document links and its copies; the keyword links, copies and document links.
  bool Save() override;

  // Every mapped column with its value, without key and change stamp.
  TRowData Fields() const;

  // Keyword links and copies of all photos in a fixed number of queries.
  static void LoadChildrenBulk(std::span<TPersObj* const> items);
  // The photos of ids that are in the archive, in no particular order: the given columns of their
  // rows (the key among them; a select without "afbeelding" leaves the thumbnail in the archive),
  // their keyword links, copies and batch texts, in a few statements per thousand photos. Raises
  // EDatabaseError.
  static std::vector<std::unique_ptr<TFoto>> ReadMany(const std::vector<int>& ids, const QString& columns);

 protected:
  void LoadChildren() override;

 private:
  struct TBatchTexts {
    QString Year, Number, Month;
  };
  const TBatchTexts& Batch() const;
  void WriteFields(TRowData& row) const;
  void RenewThumbnail();

  int fFilmId = 0;
  int fQuality = 4;  // "Good", as imports give: lists join the quality, so a new photo has one
  QString fDiskLabel;
  QString fDescription;
  QString fFotoNr;
  QString fFileName;
  QString fLocation;
  int fReportageId = 0;
  QString fDefaultFileName;
  QDateTime fExifDate;
  QDateTime fExifTime;
  QString fExifMake;
  QString fExifModel;
  int fExifHeight = 0;
  int fExifWidth = 0;
  QString fExifIsColor;
  QString fExifFlash;
  QString fExifFocalLength;
  QString fExifExposure;
  QString fExifAperture;
  QString fExifWhiteBalance;
  QString fExifColorSpace;
  QString fExifIso;
  QString fExifComments;
  QString fExifDpi;
  QString fExifXml;
  QString fSearchFileName;
  int fBackupId = 0;
  QString fPhotographer;
  QString fFotoTag;
  QString fFlickrKey;
  QString fFlickrUser;

  QByteArray fThumbnailJpeg;
  mutable std::optional<QImage> fThumbnail;  // decoded lazily from fThumbnailJpeg
  bool fThumbnailDirty = false;
  mutable std::optional<TBatchTexts> fBatch;

  TPOAssociation fKeywords;
  TPOCollectionOf<TCopy> fCopies;
  TPOAssociation fDocuments;
};

// Photos of a batch (or any owner column) that can leave the thumbnails unread: a cascade that
// deletes photos has no use for them.
class TFotoCollection : public TPOCollectionOf<TFoto> {
 public:
  TFotoCollection(TPersObj* owner, const QString& linkField, bool withThumbnails = true)
      : TPOCollectionOf<TFoto>(owner, linkField), fWithThumbnails(withThumbnails) {}
  QString SelectSQL() const override;

 private:
  bool fWithThumbnails;
};
