#pragma once
// intake/: bringing pictures in: file lists, the import run and its journal, the EXIF columns and
// dates of imported photos, camera downloads. Uses catalogue/, imaging/, store/ and common/; its
// windows live in intake/ui/.
//
// Catalogues the copied groups of an import run: one TFoto per group, with its picture, EXIF,
// keywords, photographer and thumbnail.
//
// The work is split in two so that an import keeps both cores busy while the archive sees the
// order of a single-threaded run: Prepare does the file work of a group (RAW preview or
// development, movie picture, orientation, EXIF, thumbnail) on any thread and touches no database;
// ImportImage runs on the session's thread, in group order, and writes the photo.

#include "intake/exif_columns.h"
#include "imaging/raw_reader.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class TCatalogue;
class TExtendedFileInfo;
class TFoto;
class TImportOptions;
class TImportSettings;

// Shows photos while they are imported (the photo viewer). Called on the session's thread.
class TImportViewer {
 public:
  virtual ~TImportViewer() = default;
  virtual void SetImportCaption(const QString& caption) {}
  virtual void AddImportedPhoto(TFoto& photo) = 0;
  virtual void ImportFinished() {}
};

// The file work done for one copied group.
struct TPreparedGroup {
  bool HasExif = false;  // the target image carries EXIF
  TExifColumns Exif;     // read when the options ask for EXIF
  TRawExifData Raw;      // camera data of a RAW file developed in this run
  QString PictureFile;   // what the photo shows: target image, movie picture or a placeholder
  QImage Thumbnail;      // made from PictureFile
  QByteArray ThumbnailJpeg;
  // Why the file cannot be catalogued (it is no picture at all); empty when it can.
  QString Damage;
  // Why the picture is catalogued with a partial or placeholder thumbnail (damaged image data).
  QString Warning;
  QSize PictureSize;    // the picture's pixels as its header gives them (invalid when unknown)
  QStringList Written;  // files made here beside the copies (developed picture, preview)
  QStringList Notes;    // lines for the progress log
};

class TImportController {
 public:
  // options and settings are not owned and must outlive the controller.
  TImportController(TCatalogue& catalogue, const TImportOptions& options, const TImportSettings& settings,
                    TImportViewer* viewer = nullptr);

  // Why a file is no picture the archive takes (empty when it is one): it cannot be read, it is empty,
  // or its bytes are no known image format. The import and "photo add" follow this one rule; a
  // picture whose data is damaged is a picture.
  static QString NotAPicture(const QString& file);

  const TImportOptions& Options() const { return fOptions; }
  const TImportSettings& Settings() const { return fSettings; }
  TImportViewer* Viewer() const { return fViewer; }
  void DetachViewer() { fViewer = nullptr; }

  // The program that extracts embedded RAW previews ("dcraw"), and the movie tool ("ffmpeg");
  // found at construction, empty when absent. Tests set them to run without one.
  const QString& PreviewProgram() const { return fPreviewProgram; }
  void SetPreviewProgram(const QString& program) { fPreviewProgram = program; }
  const QString& MovieProgram() const { return fMovieProgram; }
  void SetMovieProgram(const QString& program) { fMovieProgram = program; }

  // Any thread, one call per group at a time; files only. Never raises.
  TPreparedGroup Prepare(const TExtendedFileInfo& group) const;

  // Session thread: creates, fills and saves the photo and closes the group; hands the photo to
  // the viewer and to PhotoImported. Answers the new photo's id. When setting the fields fails the
  // photo is still saved with what it has and the group closed, then the error is raised again.
  int ImportImage(TExtendedFileInfo& group, const TPreparedGroup& prepared);

  // Called with every photo saved, after the viewer.
  std::function<void(TFoto& photo, const TExtendedFileInfo& group)> PhotoImported;

 private:
  void SetFields(TFoto& photo, const TExtendedFileInfo& group, const TPreparedGroup& prepared) const;

  TCatalogue& fCatalogue;
  const TImportOptions& fOptions;
  const TImportSettings& fSettings;
  TImportViewer* fViewer;
  QString fPreviewProgram;
  QString fMovieProgram;
  QString fNoRawPicture;  // placeholders from the program folder
  QString fNoMoviePicture;
};

// The rotation (TImageTransform code) that stands a picture upright for an EXIF orientation, or
// itNone: 3 -> 180, 6 -> 90 clockwise, 8 -> 270 clockwise.
int RotationForOrientation(int orientation);
