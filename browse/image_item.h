#pragma once
// One thumbnail of the photo viewer: the row of the viewer's statement a thumbnail is drawn from,
// with the marks the drawing shows.

#include "browse/browse_item.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class TFbQuery;
class TFoto;

struct TImageItem : TBrowseItem {
  enum class TThumbState { Unknown, Loading, Ready, Broken };

  QString Hint;
  QString OriginalFileName;
  int QualityIndex = 0;
  QString Photographer;
  // A thumbnail made elsewhere (the import); otherwise the list's thumbnail loader holds it.
  QImage Thumbnail;
  TThumbState ThumbState = TThumbState::Unknown;
  QString ThumbProblem;  // why the thumbnail cannot be shown (missing or damaged blob)

  bool IsCopy = false;       // the picture is not the original file
  bool IsProtected = false;  // picture or original is read-only (only checked when asked)
  bool IsMissing = false;    // the picture file is gone (only checked when asked)
  bool IsRaw = false;
  bool IsMovie = false;
  int SequenceMark = 0;        // 0 none, 1 same size, 2 same settings as the previous shot
  bool SequenceStart = false;  // the next item's mark differs from this one's

  // What the shot comparison looks at.
  QTime ShotTime;
  int Width = 0;
  int Height = 0;
  QString FocalLength;
  QString Aperture;

  // Fills the item from a row of the viewer's statement. checkFiles: look at the files on disk
  // (read-only and missing marks), the setting "FileExistsDetetection".
  void FillFromRow(const TFbQuery& row, bool checkFiles);
  // The item of a photo the import just catalogued, with the thumbnail the import made (no need to
  // read it back).
  static TImageItem FromImportedPhoto(TFoto& photo);

 private:
  // The RAW, movie and copy marks from the stored file names.
  void SetFileMarks();
};

// The mark of a shot against the previous one of the list: 0 when the time is unknown (00:00:00),
// more than a minute apart, or the sizes differ; 2 when size, focal length and aperture agree;
// else 1.
int ShotMark(const TImageItem& previous, const TImageItem& current);

// The hint lines "%-12s: %s\n": "Date/time" always, then "Aperture", "Exposure", "Focal length",
// "Remarks", "Location", "Quality", "Photographer" when not empty.
QString ImageItemHint(const QString& dateTime, const QString& aperture, const QString& exposure,
                      const QString& focalLength, const QString& remarks, const QString& location,
                      const QString& quality, const QString& photographer);
