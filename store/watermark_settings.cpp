/*
 * Saves the watermark values to the settings text blob and reads them back, one named key for each
 * field of TWatermarkValues. SaveValues writes the base class's values first and then every field.
 * LoadValues reads each key with a fallback taken from a default-constructed TWatermarkValues, so
 * a blob that lacks a key leaves that field at its default. The key names are what joins the two
 * methods, so renaming a key in one method and not the other loses that value.
 */
#include "store/watermark_settings.h"

// Passes the class name to TTextBlobObj.
TWatermarkSettings::TWatermarkSettings() : TTextBlobObj(QStringLiteral("TWatermarkSettings")) {}

void TWatermarkSettings::SaveValues() const {
  // The base class's values are written before the watermark keys.
  TTextBlobObj::SaveValues();
  const TWatermarkValues& v = fValues;
  // The write order only sets the layout of the text; LoadValues finds each key by name.
  WriteString(QStringLiteral("ImageWatermark"), v.ImageWatermark);
  WriteBool(QStringLiteral("UseImage"), v.UseImage);
  WriteInteger(QStringLiteral("ImageAlignment"), v.ImageAlignment);
  WriteInteger(QStringLiteral("ImageHorizontalMargin"), v.ImageHorizontalMargin);
  WriteInteger(QStringLiteral("ImageVerticalMargin"), v.ImageVerticalMargin);
  WriteInteger(QStringLiteral("ImageOpacity"), v.ImageOpacity);
  // Written as a number, read as an integer: whole percentages read back as they were.
  WriteFloat(QStringLiteral("ImageSizePerc"), v.ImageSizePerc);
  WriteString(QStringLiteral("TextWatermark"), v.TextWatermark);
  WriteBool(QStringLiteral("UseText"), v.UseText);
  WriteInteger(QStringLiteral("TextAlignment"), v.TextAlignment);
  WriteInteger(QStringLiteral("TextHorizontalMargin"), v.TextHorizontalMargin);
  WriteInteger(QStringLiteral("TextVerticalMargin"), v.TextVerticalMargin);
  WriteInteger(QStringLiteral("TextOpacity"), v.TextOpacity);
  WriteString(QStringLiteral("TextFontName"), v.TextFontName);
  WriteColor(QStringLiteral("TextFontColor"), v.TextFontColor);
  WriteInteger(QStringLiteral("TextFontSize"), v.TextFontSize);
  WriteFontStyles(QStringLiteral("TextFontStyle"), v.TextFontStyle);
}

void TWatermarkSettings::LoadValues() {
  // The defaults supply the fallback for each key that is missing: a blob without ImageOpacity
  // reads back 50, and one without TextFontName reads back "arial".
  const TWatermarkValues d;
  TWatermarkValues& v = fValues;
  v.ImageWatermark = ReadString(QStringLiteral("ImageWatermark"), d.ImageWatermark);
  v.UseImage = ReadBool(QStringLiteral("UseImage"), d.UseImage);
  v.ImageAlignment = ReadInteger(QStringLiteral("ImageAlignment"), d.ImageAlignment);
  v.ImageHorizontalMargin = ReadInteger(QStringLiteral("ImageHorizontalMargin"), d.ImageHorizontalMargin);
  v.ImageVerticalMargin = ReadInteger(QStringLiteral("ImageVerticalMargin"), d.ImageVerticalMargin);
  v.ImageOpacity = ReadInteger(QStringLiteral("ImageOpacity"), d.ImageOpacity);
  // Read as an integer, so a whole percentage written by WriteFloat comes back unchanged.
  v.ImageSizePerc = ReadInteger(QStringLiteral("ImageSizePerc"), d.ImageSizePerc);
  v.TextWatermark = ReadString(QStringLiteral("TextWatermark"), d.TextWatermark);
  v.UseText = ReadBool(QStringLiteral("UseText"), d.UseText);
  v.TextAlignment = ReadInteger(QStringLiteral("TextAlignment"), d.TextAlignment);
  v.TextHorizontalMargin = ReadInteger(QStringLiteral("TextHorizontalMargin"), d.TextHorizontalMargin);
  v.TextVerticalMargin = ReadInteger(QStringLiteral("TextVerticalMargin"), d.TextVerticalMargin);
  v.TextOpacity = ReadInteger(QStringLiteral("TextOpacity"), d.TextOpacity);
  v.TextFontName = ReadString(QStringLiteral("TextFontName"), d.TextFontName);
  v.TextFontColor = ReadColor(QStringLiteral("TextFontColor"), d.TextFontColor);
  v.TextFontSize = ReadInteger(QStringLiteral("TextFontSize"), d.TextFontSize);
  // Font styles have their own reader, which matches WriteFontStyles in SaveValues.
  v.TextFontStyle = ReadFontStyles(QStringLiteral("TextFontStyle"), d.TextFontStyle);
}
