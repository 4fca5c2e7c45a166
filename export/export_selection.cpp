/*
 * Writes the picture an image window shows to a file of its own and, on request, records that file
 * as a copy of its photo; the dialog's preset list, screen-fit size and naming rules live here
 * too. ExportSelection completes the file name, hands the picture to SaveImage with the dialog's
 * size, quality and text, and only after the file is written re-reads the photo, attaches a new
 * copy and saves the photo. Every failure is logged under one tag and passed to the caller through
 * the optional error string.
 */
#include "export/export_selection.h"

#include "catalogue/foto.h"
#include "common/log.h"
#include "common/vx_files.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The tag every log line of the export goes under, errors and written files alike.
const QString kWhere = QStringLiteral("TfrmExportSelection.Ok");

// Logs the reason, copies it into *error when a pointer was given, and answers false so callers
// can return it in one statement.
bool Fail(QString* error, const QString& why) {
  Log(kWhere, QStringLiteral("Error: ") + why);
  if (error) *error = why;
  return false;
}

// A ratio rounded to 3 decimals, in thousandths: compared as whole numbers, 0.283 and 0.281 differ by
// exactly 0.002, which floating point would put on either side.
long Thousandths(double ratio) {
  // For example, 1080 / 3840 = 0.28125 becomes 281.
  return std::lround(ratio * 1000.0);
}

}  // namespace

// Built once, on the first call, and kept for the program's life, so the returned reference stays
// valid.
const std::vector<TSelectionPreset>& SelectionPresets() {
  static const std::vector<TSelectionPreset> presets = {
      {QStringLiteral("800 x 600"), 800},    {QStringLiteral("1024 x 768"), 1024},
      {QStringLiteral("1280 x 1024"), 1280}, {QStringLiteral("1600 x 1024"), 1600},
      {QStringLiteral("1680 x 1050"), 1680}, {QStringLiteral("1920 x 1080"), 1920},
  };
  return presets;
}

int ScreenFitSize(const QSize& picture, const QSize& screen) {
  // With no picture or no screen size there is no shape to compare, so the screen's width is
  // answered, or 0 when it is negative.
  if (picture.isEmpty() || screen.isEmpty()) return std::max(screen.width(), 0);
  const long pictureRatio = Thousandths(double(picture.height()) / picture.width());
  const long twoScreensRatio = Thousandths(double(screen.height()) / (2.0 * screen.width()));
  // Screen 1920 x 1080 gives 1080 / 3840 = 281. A 3840 x 1080 panorama also gives 281; the
  // difference of 0 is below 2, so the answer is 3840. A 1600 x 1200 picture gives 750 and the
  // answer is 1920.
  return std::abs(pictureRatio - twoScreensRatio) < 2 ? 2 * screen.width() : screen.width();
}

QString SelectionCopyDescription(const QSize& picture, const QString& photoName) {
  const QString size = QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height());
  return QStringLiteral("Selection (%1) of %2").arg(size, photoName);
}

QString SelectionFileName(const QString& typed) {
  const QString name = typed.trimmed();
  // An empty name is returned empty so the caller can report it; a name with any extension is kept
  // as typed. For example, "  beach " becomes "beach.jpg" and "beach.png" stays.
  if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  return name + QStringLiteral(".jpg");
}

bool ExportSelection(const QImage& picture, int fotoId, const TExportSelectionValues& values,
                     const TImageTextStyle& style, QString* error) {
  const QString file = SelectionFileName(values.FileName);
  if (file.isEmpty()) return Fail(error, QStringLiteral("No file name given"));
  TSaveImageOptions options;
  // The picture's own size or more: written as it is, without a resample that would only soften it.
  options.FullSize = values.Size >= std::max(picture.width(), picture.height());
  options.Size = values.Size;
  options.Quality = values.Quality;
  options.KeepExif = false;
  options.ImageText = values.Text;
  options.TextStyle = style;
  QString why;
  // SaveImage's reason goes to the caller unchanged; nothing is added to the archive then.
  if (!SaveImage(picture, file, options, &why)) return Fail(error, why);
  Log(kWhere, QStringLiteral("written: ") + file);
  // Without AddToCopies, or without a photo (a negative id), the run ends once the file is
  // written.
  if (!values.AddToCopies || fotoId < 0) return true;

  // The photo is read again because it may have been removed while the window was open; an id that
  // differs from the one asked for means it is gone, and the file written above stays on disk.
  auto photo = TPersObj::CreateLoaded<TFoto>(fotoId);
  if (!photo || photo->Id() != fotoId)
    return Fail(error,
                QStringLiteral("%1 was written, but photo %2 is no longer in the archive").arg(file).arg(fotoId));
  auto copy = TPersObj::CreateNew<TCopy>();
  // The absolute path is recorded, so the copy still names the file however the name was typed.
  copy->SetFileName(QFileInfo(file).absoluteFilePath());
  copy->SetDescription(SelectionCopyDescription(picture.size(), photo->DisplayText()));
  copy->SetDiskLabel(vx_files::VolumeLabel(file));
  photo->AddCopy(std::move(copy));
  // On failure the file is already on disk; only the record of the copy is missing.
  if (!photo->Save())
    return Fail(error, QStringLiteral("%1 was written, but it could not be added to the copies of %2")
                           .arg(file, photo->DisplayText()));
  return true;
}
