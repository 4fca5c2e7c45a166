#pragma once
// The watermarks of exported pictures as the settings file keeps them: a logo and a text, each with
// its place on the 3 by 3 grid (0 top-left .. 8 bottom-right), margins and opacity (an alpha value,
// 0 transparent .. 255 opaque). Whether an export applies them is the export's own choice.

#include "store/text_blob_obj.h"

struct TWatermarkValues {
  QString ImageWatermark;  // the logo's path
  bool UseImage = false;
  int ImageAlignment = 0;
  int ImageHorizontalMargin = 10;
  int ImageVerticalMargin = 10;
  int ImageOpacity = 50;
  int ImageSizePerc = 10;  // the logo's longer side against the photo's, in percent
  QString TextWatermark;   // may hold {PHOTOGRAPHER}, {DATE}, {TIME}, {SEQNO}, {FILENAME}
  bool UseText = false;
  int TextAlignment = 0;
  int TextHorizontalMargin = 10;
  int TextVerticalMargin = 10;
  int TextOpacity = 50;
  QString TextFontName = QStringLiteral("arial");
  TColor TextFontColor = clWhite;
  int TextFontSize = 10;  // points
  TFontStyles TextFontStyle;

  bool operator==(const TWatermarkValues&) const = default;
};

class TWatermarkSettings : public TTextBlobObj {
 public:
  TWatermarkSettings();

  void SaveValues() const override;
  void LoadValues() override;

  const TWatermarkValues& Values() const { return fValues; }
  void SetValues(const TWatermarkValues& values) { fValues = values; }

 private:
  TWatermarkValues fValues;
};
