#pragma once
// What the viewer's photo commands do to the archive and the files, apart from the window: quick
// edits, duplicating, deleting (photos and RAW originals), renumbering, read-only marks, handing
// files to other programs, movie pictures and RAW development. The window asks the questions and
// shows the results; everything here answers what happened.

#include "store/raw_settings.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class TCatalogue;
class TFoto;

// One RAW development of a photo's original. Planned and recorded on the archive's thread, developed
// on any thread (it touches files only).
struct TDevelopJob {
  int FotoId = 0;
  QString Raw;     // the located RAW original
  QString Target;  // the JPEG to write
  TRawParameters Parameters;
  QString Description;          // of the copy that records it
  bool BecomesPicture = false;  // the result is made the photo's picture (a redeveloped copy)
};

class TPhotoCommands {
 public:
  // Asked for a folder when an edit copy has nowhere to go; empty cancels.
  using TAskFolder = std::function<QString()>;

  explicit TPhotoCommands(TCatalogue& catalogue);

  // --- quick edits ------------------------------------------------------------------------------
  // Applies a transform (foto_image.h code) to the photo's picture, keeping its EXIF, and makes a
  // new thumbnail. An original is edited on an edit copy. Null when the picture was not found or the
  // copy cancelled.
  QImage Transform(int fotoId, int code, const QRect& crop, const TAskFolder& askFolder);

  // --- duplicate --------------------------------------------------------------------------------
  // The picture and the original copied as "F<jaar>_<volgnr>_<next number><ext>" into their own
  // folders (never overwriting; one copy when they are the same file) and a new photo with the same
  // data and keywords. Answers the new id, or -1 (and error) when a file is missing or cannot be
  // copied: nothing is then left behind.
  static inline const QString kDuplicateFailed = QStringLiteral("Image-file(s) not found. \r\nDuplication failed.");
  int Duplicate(int fotoId, QString* error = nullptr);

  // --- delete -----------------------------------------------------------------------------------
  bool IsInAlbum(int fotoId);
  // Removes the photo (its links and copies too); with deleteFiles its picture, original and copies'
  // files go to the trash. False when the row could not be deleted.
  bool DeletePhoto(int fotoId, bool deleteFiles);
  // A RAW photo keeps only its developed picture: the picture becomes the original and the RAW file
  // goes to the trash. Skipped (false) when the original is no RAW file, the picture is missing or
  // is the RAW file itself (the only file must stay), or, with skipAlbumMembers, the photo is in an
  // album.
  bool DeleteRawFile(int fotoId, bool skipAlbumMembers);

  // --- numbers and marks ------------------------------------------------------------------------
  // The start number and suffix of a photo number: "017b" -> 17, "b".
  static std::pair<int, QString> SplitNumber(const QString& number);
  // Gives the photos, in order, the numbers start, start + 1, ... ("%3.3d" + suffix).
  void Renumber(const QList<int>& fotoIds, int start, const QString& suffix);
  // Sets or clears the read-only mark of the picture, original and every copy's file.
  bool SetReadOnly(int fotoId, bool readOnly);
  void SetQuality(const QList<int>& fotoIds, int quality);
  void RemoveFromAlbum(const QList<int>& fotoIds, int albumId);

  // --- other programs ---------------------------------------------------------------------------
  // Makes an edit copy of the picture (or takes the located RAW original) and answers the file to
  // open; empty when there is nothing to open. For a RAW original without copies the edit copy is
  // made first, so the developed picture is kept as a copy.
  QString EditFile(int fotoId, bool makeDefault, const TAskFolder& askFolder);
  // Starts program with the files as its argument list (no shell, no quoting needed).
  static bool StartProgram(const QString& program, const QStringList& files);
  // The movie picture "<movie path>.jpg" (extension replaced) made with the movie tool; it becomes
  // the picture and the thumbnail is made anew. False when the picture exists already or the tool
  // fails.
  bool CreateMovieThumbnail(int fotoId, const QString& movieTool);

  // --- RAW --------------------------------------------------------------------------------------
  // Development is planned, run and recorded in three steps, so that the window can run the middle
  // one on the thread pool with progress and cancel (TDevelopRun).
  //
  // Redeveloping: the next free "f.. copy(n).jpg" beside the RAW original, made the picture and
  // recorded as a copy ("Redeveloped with parms: ..."). The first development is kept as an edit
  // copy before. No job when the photo has no RAW original or it is not found.
  QList<TDevelopJob> PlanRedevelop(int fotoId, const TRawSettings& settings, const TAskFolder& askFolder);
  // HDR: one job per exposure step, "<raw>_hdr_<s>.jpg" beside the RAW original (an older file of
  // that name goes to the trash now), each recorded as a copy.
  QList<TDevelopJob> PlanHdrImages(int fotoId, const TRawSettings& settings);
  // Develops one job; false (logged) when it fails. Any thread.
  static bool Develop(const TDevelopJob& job);
  // The jobs developed here and now, one after the other; those that failed are left out.
  static QList<TDevelopJob> DevelopNow(const QList<TDevelopJob>& jobs);
  // Records developed jobs as copies of their photos; answers their files.
  QStringList Record(const QList<TDevelopJob>& developed);

  // The three steps at once, on this thread. Redevelop answers the new file, empty when nothing was
  // made; DevelopHdrImages the files made.
  QString Redevelop(int fotoId, const TRawSettings& settings, const TAskFolder& askFolder);
  QStringList DevelopHdrImages(int fotoId, const TRawSettings& settings);

  // The located file of a photo's original / picture; empty when it cannot be found.
  QString LocateOriginal(TFoto& photo);
  QString LocatePicture(TFoto& photo);

 private:
  TCatalogue& fCatalogue;
};
