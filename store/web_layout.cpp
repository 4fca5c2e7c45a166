/*
 * Saves a web layout to the text blob and reads it back: first the layout's own keys, then its
 * three parts, Banner, Details and Gallery. All three parts share TWebLayoutDetails, which reads
 * and writes their shared field set. Each part tells its keys apart by its own class name. On
 * save, each part appends its text to the layout's working list. On load, the layout hands its
 * complete text to each part in turn. CopyFrom copies a whole layout, parts included, by saving
 * the other layout to blob text and loading that text.
 */
#include "store/web_layout.h"

#include "common/program_folder.h"

// Writes the base class's values, then one key for each field of Values.
void TWebLayoutDetails::SaveValues() const {
  TTextBlobObj::SaveValues();
  // Values is a public field, so callers edit it directly and saving picks up whatever it holds at
  // that moment.
  const TWebLayoutDetailsValues& v = Values;
  WriteBool(QStringLiteral("FLocation"), v.FLocation);
  WriteBool(QStringLiteral("FRemarks"), v.FRemarks);
  WriteBool(QStringLiteral("FPhotoNo"), v.FPhotoNo);
  WriteInteger(QStringLiteral("FSize"), v.FSize);
  WriteString(QStringLiteral("FBGImage"), v.FBGImage);
  WriteString(QStringLiteral("Fstylesheet"), v.Fstylesheet);
  WriteColor(QStringLiteral("FBgColor"), v.FBgColor);
  WriteColor(QStringLiteral("FFgColor"), v.FFgColor);
  WriteColor(QStringLiteral("Flink"), v.Flink);
  WriteColor(QStringLiteral("FActive"), v.FActive);
  WriteColor(QStringLiteral("Fvisited"), v.Fvisited);
  // Written in these letter cases since the first version; keys are read in any case.
  WriteInteger(QStringLiteral("Fcompression"), v.FCompression);
  WriteBool(QStringLiteral("FBorder"), v.FBorder);
  WriteInteger(QStringLiteral("FBorderSize"), v.FBorderSize);
  WriteColor(QStringLiteral("FBorderColor"), v.FBorderColor);
  WriteColor(QStringLiteral("FImgBgColor"), v.FImgBgColor);
  WriteColor(QStringLiteral("FTxtBGColor"), v.FTxtBgColor);
  WriteString(QStringLiteral("FImageFormatName"), v.FImageFormatName);
  WriteString(QStringLiteral("FTemplateFile"), v.FTemplateFile);
  WriteString(QStringLiteral("FTemplateContent"), v.FTemplateContent);
  WriteString(QStringLiteral("FTemplateTitle"), v.FTemplateTitle);
  WriteString(QStringLiteral("FTemplateDate"), v.FTemplateDate);
  WriteBool(QStringLiteral("FUseTemplate"), v.FUseTemplate);
}

void TWebLayoutDetails::LoadValues() {
  // A missing key leaves the field at its default: FSize 150, FCompression 60, link colour
  // 0xFF0000.
  const TWebLayoutDetailsValues d;
  TWebLayoutDetailsValues& v = Values;
  v.FLocation = ReadBool(QStringLiteral("FLocation"), d.FLocation);
  v.FRemarks = ReadBool(QStringLiteral("FRemarks"), d.FRemarks);
  v.FPhotoNo = ReadBool(QStringLiteral("FPhotoNo"), d.FPhotoNo);
  v.FSize = ReadInteger(QStringLiteral("FSize"), d.FSize);
  v.FBGImage = ReadString(QStringLiteral("FBGImage"), d.FBGImage);
  v.Fstylesheet = ReadString(QStringLiteral("Fstylesheet"), d.Fstylesheet);
  v.FBgColor = ReadColor(QStringLiteral("FBgColor"), d.FBgColor);
  v.FFgColor = ReadColor(QStringLiteral("FFgColor"), d.FFgColor);
  v.Flink = ReadColor(QStringLiteral("Flink"), d.Flink);
  v.FActive = ReadColor(QStringLiteral("FActive"), d.FActive);
  v.Fvisited = ReadColor(QStringLiteral("Fvisited"), d.Fvisited);
  // The key is read as "FCompression" and was written as "Fcompression"; the read matches because
  // key case does not matter.
  v.FCompression = ReadInteger(QStringLiteral("FCompression"), d.FCompression);
  v.FBorder = ReadBool(QStringLiteral("FBorder"), d.FBorder);
  v.FBorderSize = ReadInteger(QStringLiteral("FBorderSize"), d.FBorderSize);
  v.FBorderColor = ReadColor(QStringLiteral("FBorderColor"), d.FBorderColor);
  v.FImgBgColor = ReadColor(QStringLiteral("FImgBgColor"), d.FImgBgColor);
  v.FTxtBgColor = ReadColor(QStringLiteral("FTxtBgColor"), d.FTxtBgColor);
  v.FImageFormatName = ReadString(QStringLiteral("FImageFormatName"), d.FImageFormatName);
  v.FTemplateFile = ReadString(QStringLiteral("FTemplateFile"), d.FTemplateFile);
  v.FTemplateContent = ReadString(QStringLiteral("FTemplateContent"), d.FTemplateContent);
  v.FTemplateTitle = ReadString(QStringLiteral("FTemplateTitle"), d.FTemplateTitle);
  v.FTemplateDate = ReadString(QStringLiteral("FTemplateDate"), d.FTemplateDate);
  v.FUseTemplate = ReadBool(QStringLiteral("FUseTemplate"), d.FUseTemplate);
}

// Passes the class name to TTextBlobObj; the parts get their own names from their constructors.
TWebLayout::TWebLayout() : TTextBlobObj(QStringLiteral("TWebLayout")) {}

void TWebLayout::SaveValues() const {
  // The base class's values come first, then the layout keys, then the parts.
  TTextBlobObj::SaveValues();
  const TWebLayoutValues& v = Values;
  WriteInteger(QStringLiteral("flayouttype"), v.flayouttype);
  WriteInteger(QStringLiteral("fcolumns"), v.fcolumns);
  WriteBool(QStringLiteral("Fnabestellen"), v.Fnabestellen);
  WriteBool(QStringLiteral("FuseCGI"), v.FuseCGI);
  WriteString(QStringLiteral("FCGIScript"), v.FCGIScript);
  WriteString(QStringLiteral("Fmailid"), v.Fmailid);
  WriteString(QStringLiteral("Fbedankt"), v.Fbedankt);
  WriteBool(QStringLiteral("Fnavigation"), v.Fnavigation);
  WriteBool(QStringLiteral("Farch_buttons"), v.Farch_buttons);
  WriteBool(QStringLiteral("FshowAlt"), v.FshowAlt);
  WriteString(QStringLiteral("Fnav_prev"), v.Fnav_prev);
  WriteString(QStringLiteral("Fnav_home"), v.Fnav_home);
  WriteString(QStringLiteral("Fnav_next"), v.Fnav_next);
  WriteBool(QStringLiteral("FNavButtonsAtTop"), v.FNavButtonsAtTop);
  // The casts give the initializer list a single element type, so the three different part classes
  // can share one loop.
  for (const TWebLayoutDetails* part :
       {static_cast<const TWebLayoutDetails*>(&Banner), static_cast<const TWebLayoutDetails*>(&Details),
        static_cast<const TWebLayoutDetails*>(&Gallery)})
    part->SaveToStrings(WorkingList());
}

void TWebLayout::LoadValues() {
  const TWebLayoutValues d;
  TWebLayoutValues& v = Values;
  v.flayouttype = ReadInteger(QStringLiteral("flayouttype"), d.flayouttype);
  v.fcolumns = ReadInteger(QStringLiteral("fcolumns"), d.fcolumns);
  v.Fnabestellen = ReadBool(QStringLiteral("Fnabestellen"), d.Fnabestellen);
  v.FuseCGI = ReadBool(QStringLiteral("FuseCGI"), d.FuseCGI);
  v.FCGIScript = ReadString(QStringLiteral("FCGIScript"), d.FCGIScript);
  v.Fmailid = ReadString(QStringLiteral("Fmailid"), d.Fmailid);
  v.Fbedankt = ReadString(QStringLiteral("Fbedankt"), d.Fbedankt);
  v.Fnavigation = ReadBool(QStringLiteral("Fnavigation"), d.Fnavigation);
  v.Farch_buttons = ReadBool(QStringLiteral("Farch_buttons"), d.Farch_buttons);
  v.FshowAlt = ReadBool(QStringLiteral("FshowAlt"), d.FshowAlt);
  v.Fnav_prev = ReadString(QStringLiteral("Fnav_prev"), d.Fnav_prev);
  v.Fnav_home = ReadString(QStringLiteral("Fnav_home"), d.Fnav_home);
  v.Fnav_next = ReadString(QStringLiteral("Fnav_next"), d.Fnav_next);
  v.FNavButtonsAtTop = ReadBool(QStringLiteral("FNavButtonsAtTop"), d.FNavButtonsAtTop);
  // Every part reads the same complete text; its keys carry its own class name.
  const QStringList lines = WorkingList();
  for (TWebLayoutDetails* part : {static_cast<TWebLayoutDetails*>(&Banner), static_cast<TWebLayoutDetails*>(&Details),
                                  static_cast<TWebLayoutDetails*>(&Gallery)}) {
    // Each part starts from an empty list rather than adding to what it held before.
    part->ClearWorkingList();
    part->LoadFromStrings(lines);
  }
}

const TWebLayoutDetails& TWebLayout::ThumbnailPart() const {
  // The cast gives the two branches one type. With flayouttype 5 the result is Gallery; with 2 it
  // is Banner.
  return IsGallery() ? static_cast<const TWebLayoutDetails&>(Gallery) : Banner;
}

TWebLayoutDetails& TWebLayout::ThumbnailPart() {
  return IsGallery() ? static_cast<TWebLayoutDetails&>(Gallery) : Banner;
}

void TWebLayout::CopyFrom(const TWebLayout& other) {
  // The own list is emptied first, so only the other layout's text is loaded.
  ClearWorkingList();
  // The other layout's own keys and parts go through one text round trip; the parts are filled by
  // LoadValues.
  LoadFromBlobText(other.SaveToBlobText());
}

QString TWebLayout::DefaultFile() {
  // Resolved against the program folder by ProgramFile.
  return ProgramFile(QStringLiteral("quill4.wls"));
}
