#pragma once
// "Export selection": the picture an image window shows, or the part of it the user marked, written
// to a file of its own at a chosen size and quality, with the image text, and on request kept as a
// copy of the photo.
//
//   TExportSelectionValues values;
//   values.FileName = "/home/anna/beach-crop.jpg";
//   values.Size = 1024;
//   if (!ExportSelection(picture, fotoId, values, ApplicationImageTextStyle(), &error)) ...

#include "imaging/save_image.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// A screen size the list offers: "1024 x 768" sets the longer side to 1024.
struct TSelectionPreset {
  QString Caption;
  int Size = 0;
};
const std::vector<TSelectionPreset>& SelectionPresets();

// "Adjust to screen size": twice the screen's width when the picture has the shape of two screens side
// by side (its height / width and the screen's height / twice its width, each rounded to 3 decimals,
// differ by less than 0.002), else the screen's width.
int ScreenFitSize(const QSize& picture, const QSize& screen);

// The copy's description: "Selection (1200 x 800) of 2024 / 001 - 007".
QString SelectionCopyDescription(const QSize& picture, const QString& photoName);

// The file name as the save dialog would complete it: ".jpg" added when it has no extension.
QString SelectionFileName(const QString& typed);

struct TExportSelectionValues {
  QString FileName;
  int Size = 0;  // the longer side; the picture's own (or more) keeps it unscaled
  int Quality = 70;
  QString Text;  // drawn under the picture; empty: none
  bool AddToCopies = false;
};

// Writes picture (no watermarks; nothing of the photo's file is copied into it). With AddToCopies and
// a photo (fotoId >= 0) the written file becomes a copy of that photo and the photo is saved. False
// (and *error) when the picture cannot be written or the copy cannot be recorded.
bool ExportSelection(const QImage& picture, int fotoId, const TExportSelectionValues& values,
                     const TImageTextStyle& style, QString* error = nullptr);
