#pragma once
// The photo data module: the lookups the photo windows fill their controls
// from, photo-level updates, the location list, and the image work the viewer
// asks for (transforms, edit copies, files edited by other programs).
// Reads and updates raise EDatabaseError unless said otherwise.

#include "catalogue/locations.h"
#include "catalogue/named_ids.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class TdmMain;
class TFoto;
class TCopy;

class TdmFoto {
 public:
  // Asked for a folder when neither the batch folder nor the photo's own folder can take an edit
  // copy; an empty answer cancels. The window shows kEditCopyNoFolderLines first.
  using TAskFolder = std::function<QString()>;

  // The most rows the first-column list reads.
  static constexpr int FirstColumnLimit = 1499;

  explicit TdmFoto(TdmMain& main);
  ~TdmFoto();
  TdmFoto(const TdmFoto&) = delete;
  TdmFoto& operator=(const TdmFoto&) = delete;

  // --- lookups --------------------------------------------------------------------------------
  QStringList Years();
  TNamedIds BatchesOfYear(const QString& year);
  // Where a batch stands in the year list and the number list of its year.
  struct TBatchPick {
    int YearIndex = -1;    // the batch's year; the last year when it is not listed
    TNamedIds Numbers;     // the batches of that year
    int NumberIndex = -1;  // the batch among them; -1 when absent
  };
  TBatchPick PickBatch(int filmId, const QStringList& years);
  TNamedIds PhotosOfBatch(int filmId);
  TNamedIds Qualities();
  TNamedIds Series();
  int PhotoCount();
  int PhotosInAlbum(int albumId);
  bool PhotoIsInAlbum(int fotoId);
  // The photo whose default file has this name (folder ignored, letter case as stored: upper);
  // -1 when none.
  int FindByFileName(const QString& fileName);
  // The first column of at most FirstColumnLimit rows of a select, comma-separated.
  QString FirstColumnList(const QString& select);

  // --- numbering --------------------------------------------------------------------------------
  // The highest photo number of the batch plus one, as three digits: "001" for an empty batch;
  // "1000" for a full one, which is no photo number (kLastNumber): callers refuse it.
  QString NextPhotoNumber(int filmId);
  // Numbers the new photo after the highest of its batch and writes it, in one short transaction that
  // first takes the batch's row: programs adding to one batch take turns, and each numbers after the
  // photos the others wrote (a turn another program won is tried again). False when the row could
  // not be written; raises std::runtime_error when the batch is full (photo 999).
  bool SaveNumbered(TFoto& photo);
  // The leading digits of a number text (0 when none), plus one, at least three digits.
  static QString NumberAfter(const QString& highest);
  // Batch and photo numbers are three digits ("F2026_001_042"): 999 is the last one there is.
  static constexpr int kLastNumber = 999;
  // The value of a number text: its leading digits ("007(c)" is 7); 0 without any.
  static int NumberValue(const QString& text);
  // The highest number value in the first column of sql's rows; 0 without rows.
  static int HighestNumber(TFbDatabase& db, const QString& sql, const TSqlParams& params);

  // --- updates ----------------------------------------------------------------------------------
  void SetQuality(int fotoId, int quality);
  // Moves the photos of one batch from one series to another.
  void MovePhotosToSeries(int filmId, int oldSeriesId, int newSeriesId);
  void RelocateDefaultFile(int fotoId, const QString& fileName, const QString& diskLabel);
  void RelocateOriginal(int fotoId, const QString& fileName);
  // Both names, for a photo whose default file is its original.
  void RelocateBoth(int fotoId, const QString& fileName, const QString& diskLabel);
  // Makes the default file the original and sends the old original to the trash (to drop RAW
  // originals that have a converted default file). Unless forced, photos in an album are left
  // alone. False when nothing was done: in an album, no such photo, the default file is missing
  // or is the original already.
  bool KeepOnlyDefaultFile(int fotoId, bool force = false);

  // --- locations --------------------------------------------------------------------------------
  TLocations& Locations() { return fLocations; }

  // --- image work -------------------------------------------------------------------------------
  // Applies a transform (foto_image.h codes) to the photo's default file, located first (which may
  // update the disk label). A default file that is the original is never touched: an edit copy is
  // made and becomes the default file. Then a new thumbnail is made and the photo saved; answers
  // the new thumbnail, or a null image when no file was found or the copy was cancelled. A
  // transform that fails leaves the file as it was.
  QImage EditPhotoImage(TFoto& photo, int code, const QRect& crop, const TAskFolder& askFolder);
  // Copies the photo's default file as "f<year>_<batch>_<photo> copy(<n>)<ext>" into the batch
  // folder (or see EditCopyFolder) and records it as a copy, "copy of <source>". When the default
  // file is a RAW extract (it differs from an original with a RAW extension) the extract is
  // recorded first as "Original raw-extract: <path>". With makeDefault the copy becomes the
  // default file. The photo is saved. Answers the new copy; nullptr when cancelled or failed.
  TCopy* MakeEditCopy(TFoto& photo, bool makeDefault, const TAskFolder& askFolder);
  // A file of the photo changed outside the program: the default file gets a new thumbnail; any
  // other file not yet among the copies is recorded as a copy and becomes the default file.
  void ExternalEdit(TFoto& photo, const QString& changedFile);

 private:
  TdmMain& fMain;
  TLocations fLocations;
};
